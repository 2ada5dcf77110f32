#!/usr/bin/env python3
"""Compares the large-file finder with find on a warm cache.

    bench/compare-large-files.py [--finder PATH] [--tree DIR] [--files N] [--runs R]
                                 [--shape balanced|home|lopsided] [--helpers H]
                                 [--lock FILE]

Generates in --tree (unless it is there already) a tree of about N files (500,000 by
default) with a few large ones, of the shape given (bench/generate-large-tree.py: no hard
links, packages or Trash folders); the other shapes go to folders of their own by default. Each
tool runs once to warm the cache, then R interleaved runs (at least 5); the median wall time
of whole processes is reported as the finder's time over find's, and so is the median CPU
time (user and system). With --lock, each round (both tools once) holds that file's lock,
so benches sharing the timing cores take turns. --helpers 0 times the finder on one thread.
find is `find ROOT -type f -printf '%b %p\\n'`, kept where %b × 512 ≥ 524,288,000: what a
file occupies, as the finder measures it (find's -size would judge the logical size). The
lists must agree, sizes and paths. Never part of the test run.
"""
import argparse
import os
import statistics
import subprocess
import sys

from timing import held, timed

HERE = os.path.dirname(os.path.abspath(__file__))
THRESHOLD = 524_288_000


def finder_list(output):
    files = set()
    for line in output.splitlines():
        size, _, path = line.partition(b" ")
        if size != b"seconds":
            files.add((int(size), path))
    return files


def find_list(output):
    files = set()
    for line in output.splitlines():
        blocks, _, path = line.partition(b" ")
        if int(blocks) * 512 >= THRESHOLD:
            files.add((int(blocks) * 512, path))
    return files


def ensure_tree(tree, count, shape):
    marker = os.path.join(tree, ".generated")
    if os.path.exists(marker):
        return
    subprocess.run([sys.executable, os.path.join(HERE, "generate-large-tree.py"), os.path.join(tree, "data"),
                    str(count), shape], check=True, stdout=subprocess.DEVNULL)
    open(marker, "w").close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--finder", default=os.path.join(HERE, "..", "build", "bench", "LargeFilesFinderBench"))
    parser.add_argument("--tree")
    parser.add_argument("--files", type=int, default=500_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--shape", choices=("balanced", "home", "lopsided"), default="balanced")
    parser.add_argument("--helpers", type=int)
    parser.add_argument("--lock", help="a file to lock for each round (each tool once)")
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    tree = arguments.tree or {"balanced": "/tmp/zorbelin-large-tree", "home": "/tmp/zorbelin-large-home",
                              "lopsided": "/tmp/zorbelin-large-lopsided"}[arguments.shape]
    ensure_tree(tree, arguments.files, arguments.shape)
    root = os.path.join(tree, "data")
    helpers = [] if arguments.helpers is None else [str(arguments.helpers)]
    tools = {
        "finder": [os.path.abspath(arguments.finder), "--find", root] + helpers,
        "find": ["find", root, "-type", "f", "-printf", "%b %p\\n"],
    }
    print(f"load average before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}"
          f" on {os.cpu_count()} cores")
    times = {name: [] for name in tools}
    cpus = {name: [] for name in tools}
    outputs = {}
    found, expected = set(), set()
    differing = 0
    # The finder's own time, without the start of its program (loading its libraries).
    inside = []
    with held(arguments.lock):
        for command in tools.values():
            timed(command)  # warm-up
    for _ in range(arguments.runs):
        with held(arguments.lock):
            for name, command in tools.items():
                seconds, cpu, _, outputs[name] = timed(command)
                times[name].append(seconds)
                cpus[name].append(cpu)
        # Every run's lists must agree, not only the last's.
        found, expected = finder_list(outputs["finder"]), find_list(outputs["find"])
        differing += found != expected
        inside.append(float(outputs["finder"].rsplit(b"seconds ", 1)[1]))
    median = {name: statistics.median(values) for name, values in times.items()}
    cpu = {name: statistics.median(values) for name, values in cpus.items()}
    print(f"\n== {root}")
    print(f"  finder  median {median['finder']:8.3f} s, CPU {cpu['finder']:8.3f} s over {arguments.runs} runs,"
          f" {statistics.median(inside):.3f} s inside")
    print(f"  find    median {median['find']:8.3f} s, CPU {cpu['find']:8.3f} s over {arguments.runs} runs"
          f"   finder/find = {median['finder'] / median['find']:.2f}, CPU {cpu['finder'] / cpu['find']:.2f}")
    print(f"  lists   finder {len(found)}  find {len(expected)}  {'equal' if found == expected else 'DIFFERENT'}"
          f" in the last run, {differing} of {arguments.runs} runs differing")
    for size, path in sorted(found ^ expected):
        print(f"    only in {'finder' if (size, path) in found else 'find'}: {size} {path.decode(errors='replace')}")
    print(f"\nload average after: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    return 0 if differing == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
