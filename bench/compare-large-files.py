#!/usr/bin/env python3
"""Compares the large-file finder with find on a warm cache.

    bench/compare-large-files.py [--finder PATH] [--tree DIR] [--files N] [--runs R]

Generates in --tree (unless it is there already) a tree of about N files (500,000 by
default) with a few large ones (bench/generate-large-tree.py: no hard links, packages or
Trash folders). Each tool runs once to warm the cache, then R interleaved runs (at least
5); the median wall time of whole processes is reported as the finder's time over find's.
find is `find ROOT -type f -printf '%b %p\\n'`, kept where %b × 512 ≥ 524,288,000: what a
file occupies, as the finder measures it (find's -size would judge the logical size). The
lists must agree, sizes and paths. Never part of the test run.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
THRESHOLD = 524_288_000


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, result.stdout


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


def ensure_tree(tree, count):
    marker = os.path.join(tree, ".generated")
    if os.path.exists(marker):
        return
    subprocess.run([sys.executable, os.path.join(HERE, "generate-large-tree.py"), os.path.join(tree, "data"),
                    str(count)], check=True, stdout=subprocess.DEVNULL)
    open(marker, "w").close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--finder", default=os.path.join(HERE, "..", "build", "bench", "LargeFilesFinderBench"))
    parser.add_argument("--tree", default="/tmp/zorbelin-large-tree")
    parser.add_argument("--files", type=int, default=500_000)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    ensure_tree(arguments.tree, arguments.files)
    root = os.path.join(arguments.tree, "data")
    tools = {
        "finder": [os.path.abspath(arguments.finder), "--find", root],
        "find": ["find", root, "-type", "f", "-printf", "%b %p\\n"],
    }
    print(f"load average before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}"
          f" on {os.cpu_count()} cores")
    times = {name: [] for name in tools}
    outputs = {}
    for command in tools.values():
        timed(command)  # warm-up
    for _ in range(arguments.runs):
        for name, command in tools.items():
            seconds, outputs[name] = timed(command)
            times[name].append(seconds)
    median = {name: statistics.median(values) for name, values in times.items()}
    found = finder_list(outputs["finder"])
    expected = find_list(outputs["find"])
    print(f"\n== {root}")
    print(f"  finder  median {median['finder']:8.3f} s over {arguments.runs} runs")
    print(f"  find    median {median['find']:8.3f} s over {arguments.runs} runs"
          f"   finder/find = {median['finder'] / median['find']:.2f}")
    print(f"  lists   finder {len(found)}  find {len(expected)}  {'equal' if found == expected else 'DIFFERENT'}")
    for size, path in sorted(found ^ expected):
        print(f"    only in {'finder' if (size, path) in found else 'find'}: {size} {path.decode(errors='replace')}")
    print(f"\nload average after: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    return 0 if found == expected else 1


if __name__ == "__main__":
    sys.exit(main())
