#!/usr/bin/env python3
"""What the live monitor costs: on the resources screen, or with only the menu-bar temperatures.

Starts the program under a private Xvfb with a window manager on the fake Mac home of
bench/idle-cpu.py, lets it settle and then reads the process's CPU time from /proc/<pid>/stat
over a fixed period. Never part of the test run.

--screen (the default) opens the resources screen from the sidebar and keeps it shown, so the
monitor samples every 2 s and the screen redraws what it publishes; the peer, `top -b -d 2`
refreshing its own list as often, is measured over the same period on the same core. The aim
is under 1 % of one core.

--menubar hides the window with the menu-bar temperatures on (no screen paints, a pass every
6 s); --off the same with them off. Xvfb has no tray, so the status item has no button: what
is measured is the sampling and the item's upkeep. The aim is at most 1 %.

Given --program more than once, the programs take turns, round after round, and the medians
are printed.

--busy runs bench/busy-machine.py beside them on the given core, so that the memory and disk
figures change at every pass, as on a machine in use; an idle machine's figures mostly stay,
and the screen then has little to draw again.

    bench/monitor-cpu.py [--program build/Zorbelin/Zorbelin ...] [--display :65]
                         [--seconds 60] [--settle 12] [--rounds 1] [--cpu 3]
                         [--busy CORE] [--screen | --menubar | --off]
"""

import importlib.util
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def idle_cpu():
    spec = importlib.util.spec_from_file_location("idle_cpu", HERE / "idle-cpu.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


shared = idle_cpu()


def open_resources(window: str, env: dict, log: Path) -> bool:
    _, _, y, scrolled = next(row for row in shared.SCREENS if row[0] == "temps")
    return shared.open_screen(window, env, log, "temps", y, scrolled)


def run_once(program: str, args, mode: str):
    """(the program's share, the peer's share or None), in per cent of one core."""
    root = Path(tempfile.mkdtemp(prefix="zorbelin-monitor-cpu-"))
    home = shared.fake_home(root)
    settings = home / ".config" / "Orvelune" / "Zorbelin.ini"
    with open(settings, "a") as out:
        out.write(f"orvelune.menuBarTemps={'true' if mode == 'menubar' else 'false'}\n")
    env = shared.program_env(home, root, args.display)
    log = home / ".local/share/Orvelune/Orvelune.log"
    display = shared.start_display(args.display, 1600, 1000)
    program_process = None
    peer = None
    try:
        program_process = shared.launch(program, env, args.cpu)
        time.sleep(4)
        window = shared.main_window(program_process.pid, env)
        if mode == "screen":
            subprocess.run(["xdotool", "windowmove", window, "0", "0"], env=env, check=True)
            subprocess.run(["xdotool", "windowsize", window, "1360", "850"], env=env, check=True)
            time.sleep(2)
            if not open_resources(window, env, log):
                print("monitor-cpu: the resources screen did not open", file=sys.stderr)
                return None, None
            pin = ["taskset", "-c", str(args.cpu)] if args.cpu is not None else []
            peer = subprocess.Popen(pin + ["top", "-b", "-d", "2"], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        else:
            subprocess.run(["xdotool", "windowunmap", window], env=env, check=True)
        time.sleep(args.settle)
        start = shared.cpu_seconds(program_process.pid)
        peer_start = shared.cpu_seconds(peer.pid) if peer else 0
        time.sleep(args.seconds)
        used = shared.cpu_seconds(program_process.pid) - start
        peer_used = shared.cpu_seconds(peer.pid) - peer_start if peer else None
        return (100 * used / args.seconds,
                None if peer_used is None else 100 * peer_used / args.seconds)
    finally:
        shared.stop([p for p in (peer, program_process) if p])
        shared.stop(display)
        shutil.rmtree(root, ignore_errors=True)


def main() -> int:
    parser = shared.run_options(__doc__, ":65", 60)
    parser.add_argument("--cpu", type=int, help="the core the program and its peer are pinned to")
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--screen", dest="mode", action="store_const", const="screen")
    modes.add_argument("--menubar", dest="mode", action="store_const", const="menubar")
    modes.add_argument("--off", dest="mode", action="store_const", const="off",
                       help="nothing watched: what the program costs without the monitor")
    parser.add_argument("--busy", type=int, metavar="CORE",
                        help="the core bench/busy-machine.py runs on beside the programs")
    parser.set_defaults(mode="screen")
    args = parser.parse_args()
    programs = args.program or ["build/Zorbelin/Zorbelin"]
    busy = None
    if args.busy is not None:
        busy = subprocess.Popen(["taskset", "-c", str(args.busy), sys.executable,
                                 str(HERE / "busy-machine.py"), "--seconds", "100000"])
        time.sleep(3)
    try:
        return measure_all(args, programs)
    finally:
        if busy:
            shared.stop([busy])


def measure_all(args, programs) -> int:
    shares = {program: [] for program in programs}
    ratios = {program: [] for program in programs}
    peers = []
    for round_ in range(args.rounds):
        for program in programs:
            share, peer = run_once(program, args, args.mode)
            if share is None:
                print(f"round {round_ + 1}: {program}: not measured", flush=True)
                continue
            shares[program].append(share)
            if peer is not None:
                peers.append(peer)
                if peer > 0:
                    ratios[program].append(share / peer)
            peer_text = "" if peer is None else f", top -b -d 2: {peer:.2f} %"
            print(f"round {round_ + 1}: {program}: {share:.2f} %{peer_text}", flush=True)

    what = {"screen": "resources screen shown", "menubar": "menu-bar temperatures only",
            "off": "nothing watched"}[args.mode]
    aim = 1.0
    worst = 0.0
    for program in programs:
        if not shares[program]:
            return 1
        median = statistics.median(shares[program])
        worst = max(worst, median)
        print(f"monitor, {what}: {program}: median {median:.2f} % of one core over "
              f"{args.seconds:.0f} s, {args.rounds} round(s)", flush=True)
        if ratios[program]:
            print(f"  against top -b -d 2 of the same rounds: median "
                  f"{statistics.median(ratios[program]):.2f}x", flush=True)
    if peers:
        print(f"peer top -b -d 2: median {statistics.median(peers):.2f} %")
    print(f"aim: {'under' if args.mode == 'screen' else 'at most'} {aim:.0f} %")
    return 0 if worst <= aim else 1


if __name__ == "__main__":
    sys.exit(main())
