#!/usr/bin/env python3
"""What the program costs while nothing happens, screen by screen.

Starts the program under a private Xvfb on a fake Mac home, opens each screen from the
sidebar, waits until the screen's own work has settled and then reads the process's CPU time
from /proc/<pid>/stat over a fixed period. Prints one line per screen: the share of one core
used while idle.

    bench/idle-cpu.py [--program build/Zorbelin/Zorbelin] [--display :64] [--seconds 30]
                      [--settle 12] [--only welcome,junk]
"""

import argparse
import os
import shutil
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
    ("health", "Stan dysku", 594, True),
    ("temps", "Zasoby", 641, True),
    ("settings", "Ustawienia", 799, False),
]
SIDEBAR_X = 120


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


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/Zorbelin/Zorbelin")
    parser.add_argument("--display", default=":64")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--settle", type=float, default=12)
    parser.add_argument("--only", default="")
    parser.add_argument("--keep", action="store_true", help="keep the fake home")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"idle-cpu: {tool} is missing (apt-get install xvfb xdotool)", file=sys.stderr)
            return 1
    width, height = 1360, 850
    only = set(filter(None, args.only.split(",")))

    root = Path(tempfile.mkdtemp(prefix="zorbelin-idle-"))
    home = fake_home(root)
    env = dict(os.environ, HOME=str(home), ZORBELIN_SYSTEM_ROOT=str(root),
               XDG_CONFIG_HOME=str(home / ".config"), XDG_DATA_HOME=str(home / ".local/share"),
               DISPLAY=args.display, QT_QPA_PLATFORM="xcb", LANG="pl_PL.UTF-8", TZ="Europe/Warsaw")
    env.pop("WAYLAND_DISPLAY", None)
    log = home / ".local/share/Orvelune/Orvelune.log"
    server = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
    program = None
    try:
        time.sleep(1.5)
        program = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(4)
        xdo = dict(env)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(program.pid)], env=xdo, capture_output=True, text=True,
                               timeout=30).stdout.split()
        window = found[0]
        subprocess.run(["xdotool", "windowmove", window, "0", "0"], env=xdo, check=True)
        subprocess.run(["xdotool", "windowsize", window, str(width), str(height)], env=xdo,
                       check=True)
        time.sleep(2)
        print(f"{'screen':<14}{'idle CPU, % of one core':>26}", flush=True)
        for screen, label, y, scrolled in SCREENS:
            if only and screen not in only:
                continue
            since = log.stat().st_size if log.exists() else 0
            if scrolled:
                subprocess.run(["xdotool", "mousemove", "--window", window, str(SIDEBAR_X),
                                "400"] + ["click", "5"] * 8, env=xdo, check=True)
                time.sleep(0.5)
            subprocess.run(["xdotool", "mousemove", "--window", window, str(SIDEBAR_X), str(y),
                            "click", "1"], env=xdo, check=True)
            time.sleep(1)
            # The pointer leaves the window, so no hover keeps anything moving.
            subprocess.run(["xdotool", "mousemove", str(width + 100), str(height + 100)],
                           env=xdo, check=True)
            opened = screen == "welcome" or log_mentions(log, screen, since)
            time.sleep(args.settle)
            start = cpu_seconds(program.pid)
            time.sleep(args.seconds)
            used = cpu_seconds(program.pid) - start
            note = "" if opened else f"   (not opened: {label})"
            print(f"{screen:<14}{100 * used / args.seconds:>25.1f} %{note}", flush=True)
    finally:
        if program:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
        server.terminate()
        server.wait()
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
