#!/usr/bin/env python3
"""Compares the duplicate finder with jdupes, rmlint and fdupes on a warm cache.

    bench/compare-duplicates.py [--finder PATH] [--tree DIR] [--mib N] [--runs R]
                                [--shape mixed|huge|home|photos|many] [--count N]
                                [--lock FILE]

Generates in --tree (unless it is there already) a tree of the shape given. "mixed" (the
default): about N MiB (1024 by default) split into three equal parts: files of unique
sizes, true duplicates (pairs and triples) and files of equal size but different content,
all of at least 2 MiB (away from the 1 MiB edge, where the tools' own minimum sizes
differ), some hidden. "huge": two files of 1.5 GiB that differ only in their last 4 KiB
beside two identical files of 1 GiB. "home": the home-shaped tree of 500,000 small files
of bench/generate-large-tree.py, where find -printf '%b %p' is a peer too (its groups are
not compared). "photos": a photo library of --count (1,000) pictures of 2-8 MB, 200 of them
copied once elsewhere, beside 100 RAW files of one size that differ only in their first KiB.
"many": --count (20,000) files of 1-3 MiB, every tenth copied once. No links, hard links, packages or Trash folders, which the tools treat
differently. Each tool that is installed runs once to warm
the cache, then R interleaved runs (at least 5); the median wall time of whole processes
is reported as the finder's time over each peer's, and so is the median CPU time (user
and system), beside each tool's median peak resident memory and the finder's own time
without the start of its program. With --lock, each round (every tool once) holds that
file's lock, so benches sharing the timing cores take turns.
Every tool is asked for files of 1 MiB and more, hidden files included, and the groups
each finds must equal the finder's. A peer that is not installed is skipped with a note. Never part of the test run.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys

from timing import held, timed

HERE = os.path.dirname(os.path.abspath(__file__))
MIB = 1 << 20


def generate_huge(tree):
    rng = random.Random(20261216)
    block = rng.randbytes(64 * MIB)

    def write(path, size, tail=b""):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            left = size - len(tail)
            while left > 0:
                out.write(block[: min(left, len(block))])
                left -= min(left, len(block))
            out.write(tail)

    write(os.path.join(tree, "images", "disk-a.img"), 1536 * MIB - 4096, rng.randbytes(4096))
    write(os.path.join(tree, "images", "disk-b.img"), 1536 * MIB - 4096, rng.randbytes(4096))
    write(os.path.join(tree, "copies", "backup.tar"), 1024 * MIB)
    write(os.path.join(tree, "copies", "backup-copy.tar"), 1024 * MIB)


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def generate_photos(tree, count):
    rng = random.Random(20261217)
    pictures = []
    for number in range(count):
        path = os.path.join(tree, "Pictures", "%04d" % (2010 + number % 16), "IMG_%05d.jpg" % number)
        data = rng.randbytes(rng.randrange(2_000_000, 8_000_000))
        write_file(path, data)
        pictures.append((number, data))
    for number, data in rng.sample(pictures, min(200, count)):
        write_file(os.path.join(tree, "Desktop", "import", "IMG_%05d copy.jpg" % number), data)
    # A camera's RAW files: one size, one shared body, each with its own header.
    body = rng.randbytes(8 * MIB - 1024)
    for number in range(100):
        write_file(os.path.join(tree, "Pictures", "RAW", "DSC_%04d.NEF" % number),
                   rng.randbytes(1024) + body)


def generate_many(tree, count):
    rng = random.Random(20261218)
    for number in range(count):
        data = rng.randbytes(rng.randrange(MIB, 3 * MIB))
        write_file(os.path.join(tree, "d%03d" % (number % 200), "f%05d.bin" % number), data)
        if number % 10 == 0:
            write_file(os.path.join(tree, "copies", "d%02d" % (number % 20), "f%05d.bin" % number), data)


def generate(tree, mib, shape, count):
    if os.path.isdir(tree) and os.listdir(tree):
        return
    if shape == "huge":
        generate_huge(tree)
        return
    if shape == "photos":
        generate_photos(tree, count or 1000)
        return
    if shape == "many":
        generate_many(tree, count or 20000)
        return
    if shape == "home":
        subprocess.run([sys.executable, os.path.join(HERE, "generate-large-tree.py"), tree, "500000", "home"],
                       check=True, stdout=subprocess.DEVNULL)
        return
    rng = random.Random(20261215)
    part = mib * MIB // 3
    made = 0
    number = 0

    write = write_file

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--finder", default=os.path.join(HERE, "..", "build", "bench", "DuplicateFinderBench"))
    parser.add_argument("--tree")
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--shape", choices=("mixed", "huge", "home", "photos", "many"), default="mixed")
    parser.add_argument("--count", type=int, help="files of the photos and many shapes")
    parser.add_argument("--lock", help="a file to lock for each round (each tool once)")
    arguments = parser.parse_args()
    runs = max(5, arguments.runs)
    tree = os.path.abspath(arguments.tree or {"mixed": "/tmp/zorbelin-duplicates-tree",
                                              "huge": "/tmp/zorbelin-duplicates-huge",
                                              "home": "/tmp/zorbelin-duplicates-home",
                                              "photos": "/tmp/zorbelin-duplicates-photos",
                                              "many": "/tmp/zorbelin-duplicates-many"}[arguments.shape])
    generate(tree, arguments.mib, arguments.shape, arguments.count)
    print("load average before: %.2f %.2f %.2f on %d cores" % (os.getloadavg() + (os.cpu_count(),)))

    tools = {"finder": ([os.path.abspath(arguments.finder), "--find", tree],
                        lambda out: groups_from_blank_lines(out, ("seconds ",)))}
    # The finder's own time, without the start of its program (loading its libraries).
    inside = []
    peers = {
        "jdupes": (["jdupes", "-r", "-X", "size+=:1M", tree], groups_from_blank_lines),
        # Only the listing on standard output: rmlint writes its other outputs by replacing
        # the file named, which as root would turn /dev/null into a plain file. Only
        # duplicates: its listing would otherwise hold the empty files, as lint of its own.
        "rmlint": (["rmlint", "-T", "df", "--size", "1M", "--hidden", "-o", "fdupes", tree],
                   groups_from_blank_lines),
        "fdupes": (["fdupes", "-r", "-G", str(MIB), tree], groups_from_blank_lines),
    }
    if arguments.shape == "home":
        peers["find"] = (["find", tree, "-type", "f", "-printf", "%b %p\\n"], None)
    for name, entry in peers.items():
        if shutil.which(entry[0][0]):
            tools[name] = entry
        else:
            print("%s: not installed, skipped" % name)

    times = {name: [] for name in tools}
    cpus = {name: [] for name in tools}
    peaks = {name: [] for name in tools}
    found = {}
    with held(arguments.lock):
        for name, (command, parse) in tools.items():
            output = timed(command)[3].decode("utf-8", "replace")
            found[name] = parse(output) if parse else None
    # Runs whose groups differ from what the same tool found at first: every run must agree.
    changed = {name: 0 for name in tools}
    for _ in range(runs):
        with held(arguments.lock):
            for name, (command, parse) in tools.items():
                elapsed, cpu, peak, output = timed(command)
                times[name].append(elapsed)
                cpus[name].append(cpu)
                peaks[name].append(peak)
                text = output.decode("utf-8", "replace")
                if parse and parse(text) != found[name]:
                    changed[name] += 1
                if name == "finder":
                    inside.append(float(text.rsplit("seconds ", 1)[1]))

    finder = statistics.median(times["finder"])
    finder_cpu = statistics.median(cpus["finder"])
    finder_peak = statistics.median(peaks["finder"])
    print("finder: %.3f s (%.3f s inside), CPU %.3f s, peak %.1f MB, %d groups, %d of %d runs changed"
          % (finder, statistics.median(inside), finder_cpu, finder_peak / 1024, len(found["finder"]),
             changed["finder"], runs))
    for name in tools:
        if name == "finder":
            continue
        peer = statistics.median(times[name])
        peer_cpu = statistics.median(cpus[name])
        same = ("groups not compared" if found[name] is None
                else "groups equal" if found[name] == found["finder"] and not changed[name]
                else "GROUPS DIFFER")
        peer_peak = statistics.median(peaks[name])
        print("%s: %.3f s, CPU %.3f s, peak %.1f MB, finder/peer %.2f, CPU %.2f, %s"
              % (name, peer, peer_cpu, peer_peak / 1024, finder / peer, finder_cpu / peer_cpu, same))
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
