#!/usr/bin/env python3
"""What the program costs while nothing happens, screen by screen.

Starts the program under a private Xvfb with a window manager (openbox) on a fake Mac home,
opens each screen from the sidebar, waits until the screen's own work has settled and then
reads the process's CPU time from /proc/<pid>/stat over a fixed period. Prints one line per
screen: the share of one core used while idle.

Given --program more than once, the programs take turns, round after round, each on a fresh
home, and the table holds each one's median per screen. --cpu pins the program to one core.

    bench/idle-cpu.py [--program build/Zorbelin/Zorbelin ...] [--display :64] [--seconds 30]
                      [--settle 12] [--only welcome,junk] [--rounds 1] [--cpu 3] [--minimum]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# Sidebar rows as (screen, label, y of the row's centre in the window at 1360x850, whether
# the list is scrolled to its end first). The rows below "Foldery i rozmiary" are out of sight
# until the list is scrolled; "Ustawienia" stands below the list. The screen named in the log
# after the click proves the right one opened.
SCREENS = [
    ("welcome", "Mój Mac", 122, False),
    ("junk", "Niepotrzebne pliki", 185, False),
    ("dup", "Duplikaty plików", 232, False),
    ("large", "Największe pliki", 279, False),
    ("privacy", "Wyczyść ślady", 326, False),
    ("auto", "Aplikacje przy starcie", 373, False),
    ("uninstaller", "Usuń aplikacje", 420, False),
    ("shredder", "Usuń trwale", 467, False),
    ("maintenance", "Konserwacja", 514, False),
    ("ochrona", "Ochrona", 561, False),
    ("space", "Foldery i rozmiary", 624, False),
    ("health", "Stan dysku", 543, True),
    ("temps", "Zasoby", 590, True),
    ("settings", "Ustawienia", 799, False),
]
SIDEBAR_X = 120


# The same rows in the smallest window (1034x710 with its resize border): the list ends
# through "Ochrona", so the rows from there on are clicked with the list scrolled to its end,
# and "Ustawienia" stands higher. Only what moves is given: (y, whether scrolled first).
MOVED_AT_MINIMUM = {
    "ochrona": (340, True),
    "space": (402, True),
    "health": (449, True),
    "temps": (497, True),
    "settings": (658, False),
}
SCREENS_AT_MINIMUM = [(screen, label) + MOVED_AT_MINIMUM.get(screen, (y, scrolled))
                      for screen, label, y, scrolled in SCREENS]


def write(path: Path, size: int = 0, text: str = "") -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as out:
        if text:
            out.write(text.encode())
        elif size:
            out.truncate(size)


def fake_home(root: Path) -> Path:
    """A small but realistic Mac home: caches, logs, downloads, a Trash, launch agents."""
    home = root / "Users" / "jan"
    lib = home / "Library"
    for bundle in ("com.spotify.client", "com.google.Chrome", "com.apple.Safari",
                   "com.tinyspeck.slackmacgap", "com.microsoft.VSCode"):
        for i in range(20):
            write(lib / "Caches" / bundle / "data" / f"blob{i:02}", 300_000)
        write(lib / "Logs" / bundle / "app.log", 40_000)
    write(lib / "Logs" / "DiagnosticReports" / "Tool-2026-01-02.ips", text="{}\n")
    write(home / ".Trash" / "old.txt", 700_000)
    for i in range(6):
        write(home / "Downloads" / f"installer-{i}.dmg", 2_000_000)
    write(home / "Movies" / "Wakacje 2025.mov", 5_000_000)
    write(home / "Documents" / "raport.pdf", 1_500_000)
    write(home / "Documents" / "raport kopia.pdf", 1_500_000)
    agent = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>Label</key><string>com.example.updater</string>"
             "<key>ProgramArguments</key><array><string>/Applications/Example.app/Contents/"
             "MacOS/updater</string></array><key>RunAtLoad</key><true/></dict></plist>\n")
    write(lib / "LaunchAgents" / "com.example.updater.plist", text=agent)
    # Onboarding done and this version's notes seen, so the main window opens undisturbed.
    settings = ("[General]\norvelune.hasCompletedOnboarding=true\n"
                "orvelune.onboardingVersion=3\n"
                "orvelune.lastSeenWhatsNewVersion=2.1.9\n")
    write(home / ".config" / "Orvelune" / "Zorbelin.ini", text=settings)
    return home


def cpu_seconds(pid: int) -> float:
    with open(f"/proc/{pid}/stat") as stat:
        # The command name may hold spaces: the fields start after its closing bracket.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def log_mentions(log: Path, screen: str, since: int) -> bool:
    if not log.exists():
        return False
    with open(log, encoding="utf-8", errors="replace") as lines:
        lines.seek(since)
        return f"screen appeared: {screen}\n" in lines.read()


def start_display(display: str, width: int, height: int) -> list:
    """Xvfb with openbox on it: a managed window is mapped, moved and redrawn as on a desktop,
    which a bare X server does not do."""
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    manager = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return [manager, server]


def stop(processes: list) -> None:
    for process in processes:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def launch(program: str, env: dict, cpu) -> subprocess.Popen:
    command = [program]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def main_window(pid: int, env: dict) -> str:
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                           env=env, capture_output=True, text=True, timeout=30).stdout.split()
    return found[0]


def program_env(home: Path, root: Path, display: str) -> dict:
    env = dict(os.environ, HOME=str(home), ZORBELIN_SYSTEM_ROOT=str(root),
               XDG_CONFIG_HOME=str(home / ".config"), XDG_DATA_HOME=str(home / ".local/share"),
               XDG_RUNTIME_DIR=str(root / "run"), DISPLAY=display, QT_QPA_PLATFORM="xcb",
               LANG="pl_PL.UTF-8", TZ="Europe/Warsaw")
    (root / "run").mkdir(mode=0o700, exist_ok=True)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def measure(pid: int, seconds: float) -> float:
    """The share of one core the process used over the next seconds, in per cent."""
    start = cpu_seconds(pid)
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - start) / seconds


def run_once(program: str, args, only: set, report) -> dict:
    """One pass over the screens with a fresh program on a fresh home: screen -> per cent."""
    width, height = (1034, 710) if args.minimum else (1360, 850)
    screens = SCREENS_AT_MINIMUM if args.minimum else SCREENS
    root = Path(tempfile.mkdtemp(prefix="zorbelin-idle-"))
    home = fake_home(root)
    env = program_env(home, root, args.display)
    log = home / ".local/share/Orvelune/Orvelune.log"
    display = start_display(args.display, width + 240, height + 150)
    process = None
    shares = {}
    try:
        process = launch(program, env, args.cpu)
        time.sleep(4)
        window = main_window(process.pid, env)
        subprocess.run(["xdotool", "windowmove", window, "0", "0"], env=env, check=True)
        subprocess.run(["xdotool", "windowsize", window, str(width), str(height)], env=env,
                       check=True)
        time.sleep(2)
        for screen, label, y, scrolled in screens:
            if only and screen not in only:
                continue
            opened = open_screen(window, env, log, screen, y, scrolled)
            time.sleep(args.settle)
            shares[screen] = measure(process.pid, args.seconds) if opened else None
            report(screen, shares[screen], label)
    finally:
        stop([process] if process else [])
        stop(display)
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    return shares


def open_screen(window: str, env: dict, log: Path, screen: str, y: int, scrolled: bool) -> bool:
    """Clicks the screen's sidebar row, once more when the log does not name the screen within
    a few seconds (a tooltip or a layout still settling may take the first click), and moves
    the pointer out of the window, so no hover keeps anything moving."""
    for _ in range(2):
        since = log.stat().st_size if log.exists() else 0
        if scrolled:
            subprocess.run(["xdotool", "mousemove", "--window", window, str(SIDEBAR_X), "400"]
                           + ["click", "5"] * 8, env=env, check=True)
            time.sleep(0.5)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(SIDEBAR_X), str(y),
                        "click", "1"], env=env, check=True)
        time.sleep(1)
        subprocess.run(["xdotool", "mousemove", "1500", "950"], env=env, check=True)
        for _ in range(6):
            if screen == "welcome" or log_mentions(log, screen, since):
                return True
            time.sleep(0.5)
    return False


def run_options(doc: str, display: str, seconds: float) -> argparse.ArgumentParser:
    """The options both benches take: the programs, the display, the periods, the rounds."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--program", action="append",
                        help="the program to measure; more than once to compare")
    parser.add_argument("--display", default=display)
    parser.add_argument("--seconds", type=float, default=seconds)
    parser.add_argument("--settle", type=float, default=12)
    parser.add_argument("--rounds", type=int, default=1)
    return parser


def main() -> int:
    parser = run_options(__doc__, ":64", 30)
    parser.add_argument("--only", default="")
    parser.add_argument("--cpu", type=int, help="the core the program is pinned to")
    parser.add_argument("--keep", action="store_true", help="keep the fake home")
    parser.add_argument("--minimum", action="store_true",
                        help="the window at its smallest, 1034x710, instead of 1360x850")
    args = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            print(f"idle-cpu: {tool} is missing (apt-get install xvfb openbox xdotool)",
                  file=sys.stderr)
            return 1
    programs = args.program or ["build/Zorbelin/Zorbelin"]
    only = set(filter(None, args.only.split(",")))

    def report(screen, share, label):
        text = "not opened: " + label if share is None else f"{share:.2f} %"
        print(f"  {screen:<14}{text}", flush=True)

    results = {program: [] for program in programs}
    for round_ in range(args.rounds):
        for program in programs:
            print(f"round {round_ + 1}: {program}", flush=True)
            results[program].append(run_once(program, args, only, report))

    print(f"\nidle CPU, % of one core, median of {args.rounds} round(s)")
    for number, program in enumerate(programs, 1):
        print(f"  [{number}] {program}")
    print(f"{'screen':<14}" + "".join(f"{f'[{n}]':>12}" for n in range(1, len(programs) + 1)))
    for screen, *_ in SCREENS:
        if only and screen not in only:
            continue
        cells = []
        for program in programs:
            values = [r[screen] for r in results[program] if r.get(screen) is not None]
            cells.append(f"{statistics.median(values):>10.2f} %" if values else f"{'-':>12}")
        print(f"{screen:<14}" + "".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
