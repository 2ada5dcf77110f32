#!/usr/bin/env python3
"""Compares the installer's staging copy of a bundle with `cp -a`, warm cache.

    bench/compare-staging-copy.py [--copier PATH] [--tree DIR] [--runs R]

Generates in --tree (unless it is there already) a bundle of 5,000 files, 200 MiB in all,
with links and executable programs, on the volume the copies are made on. Each tool copies
it once to warm the cache, then R interleaved runs (at least 5), each into a fresh name that
is removed afterwards; the median wall time of whole processes is reported as the copier's
time over cp's, and so is the median CPU time. The two copies must hold the same entries,
modes and link targets. Never part of the test run.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = 5000
TOTAL = 200 * 1024 * 1024


def generate(tree):
    bundle = os.path.join(tree, "Zorbelin.app")
    if os.path.isdir(bundle):
        return bundle
    size = TOTAL // FILES
    for i in range(FILES):
        folder = os.path.join(bundle, "Contents", "Resources", f"group{i % 50:02}", f"sub{i % 7}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"file{i:05}.dat")
        with open(path, "wb") as out:
            out.write(os.urandom(size))
        if i % 100 == 0:
            os.chmod(path, 0o755)
    frameworks = os.path.join(bundle, "Contents", "Frameworks", "Lib.framework")
    os.makedirs(os.path.join(frameworks, "Versions", "A"), exist_ok=True)
    os.symlink("A", os.path.join(frameworks, "Versions", "Current"))
    os.symlink("Versions/Current/Lib", os.path.join(frameworks, "Lib"))
    return bundle


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def listing(root):
    entries = []
    for folder, dirs, files in os.walk(root):
        for name in sorted(dirs + files):
            path = os.path.join(folder, name)
            facts = os.lstat(path)
            link = os.readlink(path) if os.path.islink(path) else None
            size = facts.st_size if not link else 0
            entries.append((os.path.relpath(path, root), facts.st_mode, size, link))
    return sorted(entries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--copier", default=os.path.join(HERE, "..", "build", "bench",
                                                         "StagingCopyBench"))
    parser.add_argument("--tree", default="/tmp/zorbelin-staging-bench")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    runs = max(args.runs, 5)
    bundle = generate(args.tree)
    tools = {
        "copier": lambda to: [args.copier, "--copy", bundle, to],
        "cp": lambda to: ["cp", "-a", bundle, to],
    }
    results = {name: [] for name in tools}
    for run in range(runs + 1):
        for name, command in tools.items():
            to = os.path.join(args.tree, f".copy-{name}.app")
            shutil.rmtree(to, ignore_errors=True)
            measured = timed(command(to))
            if run == 0:
                if listing(to) != listing(bundle):
                    print(f"compare-staging-copy: {name}'s copy differs", file=sys.stderr)
                    return 1
            else:
                results[name].append(measured)
            shutil.rmtree(to)
    wall = {name: statistics.median(w for w, _ in runs_) for name, runs_ in results.items()}
    cpu = {name: statistics.median(c for _, c in runs_) for name, runs_ in results.items()}
    print(f"copier {wall['copier']:.2f} s wall, {cpu['copier']:.2f} s CPU")
    print(f"cp -a  {wall['cp']:.2f} s wall, {cpu['cp']:.2f} s CPU")
    print(f"copier / cp: {wall['copier'] / wall['cp']:.2f}x wall, "
          f"{cpu['copier'] / max(cpu['cp'], 1e-9):.2f}x CPU")
    return 0


if __name__ == "__main__":
    sys.exit(main())
