#!/usr/bin/env python3
"""What the live monitor costs while only the menu-bar temperatures are on.

Starts the program under a private Xvfb on the fake Mac home of bench/idle-cpu.py with the
menu-bar temperatures switched on, hides its window (so no screen paints and the resources
screen is not shown), lets it settle and then reads the process's CPU time from
/proc/<pid>/stat over a fixed period. The monitor then samples every 6 s; the aim is at most
1 % of one core over 60 s. Xvfb has no tray, so the status item has no button: what is
measured is the sampling and the item's upkeep. Never part of the test run.

    bench/monitor-cpu.py [--program build/Zorbelin/Zorbelin] [--display :65] [--seconds 60]
                         [--settle 12] [--off]
"""

import argparse
import importlib.util
import os
import shutil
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


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/Zorbelin/Zorbelin")
    parser.add_argument("--display", default=":65")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--settle", type=float, default=12)
    parser.add_argument("--off", action="store_true",
                        help="the menu-bar temperatures off: what the program costs without them")
    args = parser.parse_args()

    shared = idle_cpu()
    root = Path(tempfile.mkdtemp(prefix="zorbelin-monitor-cpu-"))
    home = shared.fake_home(root)
    settings = home / ".config" / "Orvelune" / "Zorbelin.ini"
    with open(settings, "a") as out:
        out.write(f"orvelune.menuBarTemps={'false' if args.off else 'true'}\n")
    env = dict(os.environ, HOME=str(home), DISPLAY=args.display, LANG="pl_PL.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    server = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1360x850x24",
                               "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
    program = None
    try:
        time.sleep(1.5)
        program = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(program.pid)], env=env, capture_output=True, text=True,
                               timeout=30).stdout.split()
        subprocess.run(["xdotool", "windowunmap", found[0]], env=env, check=True)
        time.sleep(args.settle)
        start = shared.cpu_seconds(program.pid)
        time.sleep(args.seconds)
        used = shared.cpu_seconds(program.pid) - start
        share = 100 * used / args.seconds
        what = "nothing watched" if args.off else "menu-bar temperatures only"
        print(f"monitor, {what}: {share:.2f} % of one core over "
              f"{args.seconds:.0f} s (aim: at most 1 %)", flush=True)
        return 0 if share <= 1 else 1
    finally:
        if program:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
