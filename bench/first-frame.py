#!/usr/bin/env python3
"""How long the program takes from its start to the first frame the X server shows.

    bench/first-frame.py [--program build/Zorbelin/Zorbelin] [--peer build/bench/BareWindow]
                         [--display :86] [--runs 7] [--cores 6,7] [--lock FILE] [--shots DIR]
                         [--before OTHER-BUILD/Zorbelin/Zorbelin]

Starts a private Xvfb with a black root (no window manager, so nothing else draws), then
starts in turn, alternating, the program on the fake Mac home of bench/idle-cpu.py and a
bare Qt window of the same size (bench/BareWindow.cpp), each pinned with taskset to --cores.
From the moment the process is started, the screen is polled: the first frame is the first
moment a mapped top-level window of at least 400x300 shows, on the rows sampled across it,
no more than a tenth of its pixels still black (a window with no background of its own shows
the root until its first paint reaches the server). The median of R runs (at least 7) is
reported for each, and the program's over the peer's, beside the median CPU time (user and
system, all threads) its process had used by its first frame. Each run's window is left for
a second before the process is ended, so its start-up does not overlap the next. With
--shots, the screen of each program's last run, taken after it settled, is saved there. With
--lock, each round (both programs once) holds that file's lock. With --before, a second build
of the program (an earlier version) takes its turn in every round too, on the same home.
Never part of the test run.
"""
import argparse
import ctypes
import ctypes.util
import importlib.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from timing import held

HERE = Path(__file__).resolve().parent

# The part of Xlib's XImage that is read here; the rest of the structure is left alone.
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1 & 0xFFFFFFFF)
SAMPLED_ROWS = 9


class Screen:
    """The X server's screen as a client sees it: its top-level windows and their pixels."""

    def __init__(self, display):
        xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                    ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                    ctypes.POINTER(ctypes.c_uint)]
        xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                              ctypes.POINTER(XWindowAttributes)]
        xlib.XGetImage.restype = ctypes.POINTER(XImage)
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window may go between the listing and the look at it (a program's short-lived
        # windows, the last run's window closing): Xlib's default handler would end the bench.
        self.ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, event: 0)
        xlib.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        xlib.XSetErrorHandler(ctypes.cast(self.ignore, ctypes.c_void_p))
        self.xlib = xlib
        self.display = None
        for _ in range(100):
            self.display = xlib.XOpenDisplay(display.encode())
            if self.display:
                break
            time.sleep(0.05)
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")
        self.root = xlib.XDefaultRootWindow(self.display)

    def windows(self):
        """The mapped top-level windows large enough to be a main window, as rectangles."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.xlib.XQueryTree(self.display, self.root, ctypes.byref(root),
                                    ctypes.byref(parent), ctypes.byref(children),
                                    ctypes.byref(count)):
            return []
        found = []
        for index in range(count.value):
            attributes = XWindowAttributes()
            if not self.xlib.XGetWindowAttributes(self.display, children[index],
                                                  ctypes.byref(attributes)):
                continue
            if (attributes.map_state == IS_VIEWABLE and attributes.width >= 400
                    and attributes.height >= 300):
                found.append((attributes.x, attributes.y, attributes.width, attributes.height))
        if children:
            self.xlib.XFree(children)
        return found

    def black_share(self, rect):
        """The share of black pixels on rows sampled evenly across rect, as the screen shows
        them (read from the root, so what covers the window counts too)."""
        x, y, width, height = rect
        black = total = 0
        for row in range(SAMPLED_ROWS):
            top = y + (row + 1) * height // (SAMPLED_ROWS + 1)
            image = self.xlib.XGetImage(self.display, self.root, x, top, width, 1, ALL_PLANES,
                                        Z_PIXMAP)
            if not image:
                continue
            pixels = ctypes.string_at(image.contents.data, width * 4)
            # Every eighth pixel is plenty: a first frame covers the whole window at once.
            for i in range(0, len(pixels), 32):
                black += pixels[i] == pixels[i + 1] == pixels[i + 2] == 0
                total += 1
            # XDestroyImage is a macro: free the data and the structure.
            self.xlib.XFree(image.contents.data)
            self.xlib.XFree(image)
        return black / total if total else 1.0


def idle_cpu():
    spec = importlib.util.spec_from_file_location("idle_cpu", HERE / "idle-cpu.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# The fake Mac home and the process's CPU time, as the idle bench has them.
SHARED = idle_cpu()


def first_frame(screen, command, env, cores, timeout=30.0):
    """Seconds from the start of command to its first frame, the CPU seconds its process used
    by then (which a loaded machine stretches less than the wall time), and the process, still
    running. taskset execs the command, so the pid is the program's own."""
    start = time.perf_counter()
    process = subprocess.Popen(["taskset", "-c", cores] + command, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while time.perf_counter() - start < timeout:
        for rect in screen.windows():
            if screen.black_share(rect) <= 0.1:
                return time.perf_counter() - start, SHARED.cpu_seconds(process.pid), process
        if process.poll() is not None:
            break
        time.sleep(0.002)
    process.kill()
    process.wait()
    raise RuntimeError(f"{command[0]}: no frame within {timeout:.0f} s")


def end(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=str(HERE.parent / "build/Zorbelin/Zorbelin"))
    parser.add_argument("--peer", default=str(HERE.parent / "build/bench/BareWindow"))
    parser.add_argument("--display", default=":86")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cores", default="6,7", help="the cores both programs are pinned to")
    parser.add_argument("--lock", help="a file to lock for each round (both programs once)")
    parser.add_argument("--shots", help="a folder for the settled screen of each program")
    parser.add_argument("--before", help="another build of the program, timed in the same rounds")
    args = parser.parse_args()
    if args.runs < 7:
        parser.error("the median needs at least 7 runs")
    for tool in ("Xvfb", "taskset"):
        if not shutil.which(tool):
            print(f"first-frame: {tool} is missing", file=sys.stderr)
            return 1

    root = Path(tempfile.mkdtemp(prefix="zorbelin-first-frame-"))
    home = SHARED.fake_home(root)
    runtime = root / "runtime"
    runtime.mkdir(mode=0o700)
    base = dict(os.environ, DISPLAY=args.display, QT_QPA_PLATFORM="xcb", LANG="pl_PL.UTF-8",
                TZ="Europe/Warsaw", XDG_RUNTIME_DIR=str(runtime))
    base.pop("WAYLAND_DISPLAY", None)
    programs = {
        "program": ([os.path.abspath(args.program)],
                    dict(base, HOME=str(home), ZORBELIN_SYSTEM_ROOT=str(root),
                         XDG_CONFIG_HOME=str(home / ".config"),
                         XDG_DATA_HOME=str(home / ".local/share"))),
        "bare Qt": ([os.path.abspath(args.peer)], dict(base, HOME=str(home))),
    }
    if args.before:
        programs["before"] = ([os.path.abspath(args.before)], programs["program"][1])
    server = subprocess.Popen(["taskset", "-c", args.cores, "Xvfb", args.display, "-screen", "0",
                               "1360x850x24", "-br", "-nolisten", "tcp"],
                              stderr=subprocess.DEVNULL)
    times = {name: [] for name in programs}
    cpus = {name: [] for name in programs}
    try:
        screen = Screen(args.display)
        print("load average before: %.2f %.2f %.2f on %d cores, pinned to %s"
              % (os.getloadavg() + (os.cpu_count(), args.cores)), flush=True)
        # One start of each, not counted, so both run from a warm page cache.
        for command, env in programs.values():
            end(first_frame(screen, command, env, args.cores)[2])
        for run in range(args.runs):
            # Each program goes first in turn.
            names = list(programs)
            order = names[run % len(names):] + names[:run % len(names)]
            with held(args.lock):
                for name in order:
                    command, env = programs[name]
                    seconds, cpu, process = first_frame(screen, command, env, args.cores)
                    times[name].append(seconds)
                    cpus[name].append(cpu)
                    time.sleep(1)
                    if args.shots and run == args.runs - 1:
                        os.makedirs(args.shots, exist_ok=True)
                        shot = os.path.join(args.shots, f"first-frame-{name.replace(' ', '-')}.png")
                        subprocess.run(["import", "-window", "root", shot], env=base, check=False)
                    end(process)
        print("load average after:  %.2f %.2f %.2f" % os.getloadavg())
        for name, values in times.items():
            print(f"  {name:<8} median {statistics.median(values):6.3f} s, CPU "
                  f"{statistics.median(cpus[name]):6.3f} s   "
                  + " ".join(f"{value:.3f}" for value in values))
        for name in programs:
            if name != "bare Qt":
                ratio = statistics.median(times[name]) / statistics.median(times["bare Qt"])
                print(f"  {name}/bare Qt = {ratio:.2f}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
