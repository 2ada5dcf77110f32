#!/usr/bin/env python3
"""Compares the duplicate finder with jdupes, rmlint and fdupes on a warm cache.

    bench/compare-duplicates.py [--finder PATH] [--tree DIR] [--mib N] [--runs R]

Generates in --tree (unless it is there already) about N MiB (1024 by default) split into
three equal parts: files of unique sizes, true duplicates (pairs and triples) and files of
equal size but different content, all of at least 2 MiB (away from the 1 MiB edge, where
the tools' own minimum sizes differ), some hidden; no links, hard links, packages or Trash
folders, which the tools treat differently. Each tool that is installed runs once to warm
the cache, then R interleaved runs (at least 5); the median wall time of whole processes
is reported as the finder's time over each peer's. Every tool is asked for files of 1 MiB
and more, hidden files included, and the groups each finds must equal the finder's. A
peer that is not installed is skipped with a note. Never part of the test run.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MIB = 1 << 20


def generate(tree, mib):
    if os.path.isdir(tree) and os.listdir(tree):
        return
    rng = random.Random(20261215)
    part = mib * MIB // 3
    made = 0
    number = 0

    def write(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)

    def name(kind):
        nonlocal number
        number += 1
        hidden = "." if number % 7 == 0 else ""
        return os.path.join(tree, kind, "d%02d" % (number % 16), "%sf%05d.bin" % (hidden, number))

    size = 2 * MIB + 1
    while made < part:
        write(name("unique"), rng.randbytes(size))
        made += size
        size += 4099
    made = 0
    while made < part:
        size = rng.randrange(2 * MIB, 12 * MIB)
        data = rng.randbytes(size)
        for _ in range(rng.choice((2, 2, 3))):
            write(name("copies"), data)
            made += size
    made = 0
    while made < part:
        size = rng.randrange(2 * MIB, 12 * MIB)
        for _ in range(3):
            write(name("lookalikes"), rng.randbytes(size))
            made += size


def groups_from_blank_lines(output, ignore_prefixes=()):
    groups, current = [], []
    for line in output.splitlines():
        if any(line.startswith(p) for p in ignore_prefixes):
            continue
        if not line.strip():
            if current:
                groups.append(frozenset(current))
            current = []
        else:
            current.append(os.path.realpath(line.strip()))
    if current:
        groups.append(frozenset(current))
    return set(groups)


def rmlint_groups(output):
    groups, current = {}, None
    for line in output.splitlines():
        kind, _, path = line.partition(" ")
        if kind in ("original", "duplicate"):
            if kind == "original":
                current = os.path.realpath(path)
                groups[current] = {current}
            else:
                groups[current].add(os.path.realpath(path))
    return {frozenset(g) for g in groups.values()}


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, result.stdout.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--finder", default=os.path.join(HERE, "..", "build", "bench", "DuplicateFinderBench"))
    parser.add_argument("--tree", default="/tmp/zorbelin-duplicates-tree")
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    runs = max(5, arguments.runs)
    tree = os.path.abspath(arguments.tree)
    generate(tree, arguments.mib)

    tools = {"finder": ([os.path.abspath(arguments.finder), "--find", tree],
                        lambda out: groups_from_blank_lines(out, ("seconds ",)))}
    peers = {
        "jdupes": (["jdupes", "-r", "-X", "size+=:1M", tree], groups_from_blank_lines),
        # Only the listing on standard output: rmlint writes its other outputs by replacing
        # the file named, which as root would turn /dev/null into a plain file.
        "rmlint": (["rmlint", "--size", "1M", "--hidden", "-o", "fdupes", tree],
                   groups_from_blank_lines),
        "fdupes": (["fdupes", "-r", "-G", str(MIB), tree], groups_from_blank_lines),
    }
    for name, entry in peers.items():
        if shutil.which(entry[0][0]):
            tools[name] = entry
        else:
            print("%s: not installed, skipped" % name)

    times = {name: [] for name in tools}
    found = {}
    for name, (command, parse) in tools.items():
        _, output = timed(command)
        found[name] = parse(output)
    for _ in range(runs):
        for name, (command, _) in tools.items():
            elapsed, _ = timed(command)
            times[name].append(elapsed)

    finder = statistics.median(times["finder"])
    print("finder: %.3f s, %d groups" % (finder, len(found["finder"])))
    for name in tools:
        if name == "finder":
            continue
        peer = statistics.median(times[name])
        same = "groups equal" if found[name] == found["finder"] else "GROUPS DIFFER"
        print("%s: %.3f s, finder/peer %.2f, %s" % (name, peer, finder / peer, same))
    return 0


if __name__ == "__main__":
    sys.exit(main())
