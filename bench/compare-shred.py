#!/usr/bin/env python3
"""Compares the shredder's removal with rm -rf on the same tree.

    bench/compare-shred.py [--shredder PATH] [--tree DIR] [--folders F] [--files N] [--runs R]

Generates in --tree (unless it is there already) a tree of N files (100,000 by default) in F
folders (5,000), a tenth of the files with a few bytes, the rest empty. Each run makes two
copies of it with cp -a (not timed) and then times, as whole processes, the shredder on one
copy (it measures the folder as the screen does when it is queued, then removes it) and
rm -rf on the other, in alternating order. The median of R runs (at least 5) is reported as
the shredder's time over rm's. Both copies must be gone afterwards. Never part of the test run.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def ensure_tree(tree, folders, files):
    marker = os.path.join(tree, ".generated")
    if os.path.exists(marker):
        return
    data = os.path.join(tree, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    per_folder = files // folders
    for folder in range(folders):
        path = os.path.join(data, f"d{folder // 100:03d}", f"s{folder % 100:02d}")
        os.makedirs(path)
        for index in range(per_folder):
            with open(os.path.join(path, f"f{index:03d}.bin"), "wb") as out:
                if index % 10 == 0:
                    out.write(b"x" * 300)
    open(marker, "w").close()


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, result.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--shredder", default=os.path.join(HERE, "..", "build", "bench", "ShredBench"))
    parser.add_argument("--tree", default="/tmp/zorbelin-shred-tree")
    parser.add_argument("--folders", type=int, default=5_000)
    parser.add_argument("--files", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    ensure_tree(arguments.tree, arguments.folders, arguments.files)
    source = os.path.join(arguments.tree, "data")
    times = {"shredder": [], "rm": []}
    failures = 0
    for run in range(arguments.runs):
        copies = {name: os.path.join(arguments.tree, f"copy-{name}") for name in times}
        for copy in copies.values():
            subprocess.run(["rm", "-rf", copy], check=True)
            subprocess.run(["cp", "-a", source, copy], check=True)
        subprocess.run(["sync"], check=True)
        commands = {
            "shredder": [os.path.abspath(arguments.shredder), "--shred", copies["shredder"]],
            "rm": ["rm", "-rf", copies["rm"]],
        }
        order = list(commands) if run % 2 == 0 else list(reversed(commands))
        for name in order:
            seconds, code = timed(commands[name])
            times[name].append(seconds)
            if code != 0 or os.path.lexists(copies[name]):
                failures += 1
                print(f"  {name} left its copy or failed (exit {code})")
    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"== {arguments.files} files in {arguments.folders} folders, {arguments.runs} runs")
    print(f"  shredder median {median['shredder']:8.3f} s")
    print(f"  rm -rf   median {median['rm']:8.3f} s   shredder/rm = {median['shredder'] / median['rm']:.2f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
