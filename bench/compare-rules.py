#!/usr/bin/env python3
"""Compares the rule scanner with Debian's yara on a warm cache.

    flock /tmp/bench-cores.lock taskset -c 0,1 bench/compare-rules.py \
        [--scanner PATH] [--shape standard|large] [--tree DIR] [--files N] [--rules R] \
        [--yara-threads P] [--runs K]

Generates in --tree (unless it is there already) one rule file of R rules (text and hex
strings, some anchored on the program magic, no modules) and N files (20,000 by default,
about 1.1 GiB in all) that are all worth scanning: programs and scripts of 24 to 84 KiB,
with no hidden names and no links, a few of them carrying a string of some rule. The shape
sets R and the default tree: "standard" has 400 rules, "large" 2,272, the size of a large
public rule set. Both tools run once to warm the cache, then K interleaved runs (at least 5).
Whole processes are timed, rule compiling and start-up included; yara runs as `yara -r -w`
at its default number of threads, or at P threads when --yara-threads is given. Pin the
whole script (both tools inherit it) to the cores the figures are for. Reported: the median
wall and CPU time of each and their ratio, the hits of both (which must be equal) and the
peak memory of each. When yara is not installed it is skipped with a note. Never part of
the test run.
"""
import argparse
import os
import random
import shutil
import statistics
import sys

from timing import timed

HERE = os.path.dirname(os.path.abspath(__file__))
KIB = 1 << 10
MIB = 1 << 20
MACHO = b"\xcf\xfa\xed\xfe"
# Rules of each shape.
SHAPES = {"standard": 400, "large": 2272}


def words(rng, count, length):
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"
    return ["".join(rng.choice(letters) for _ in range(length)) for _ in range(count)]


def generate(tree, files, rules):
    rule_file = os.path.join(tree, "rules.yara")
    data = os.path.join(tree, "data")
    if os.path.isfile(rule_file) and os.path.isdir(data):
        return rule_file, data
    os.makedirs(tree, exist_ok=True)
    rng = random.Random(20261216)
    texts = []
    with open(rule_file, "w") as out:
        for number in range(rules):
            strings = words(rng, 3, rng.randrange(10, 20))
            texts.append(strings[0])
            hex_bytes = " ".join("%02X" % rng.randrange(256) for _ in range(12))
            out.write("rule Regula%04d\n{\n    strings:\n" % number)
            for index, text in enumerate(strings):
                out.write('        $t%d = "%s"\n' % (index, text))
            out.write("        $h = { %s }\n" % hex_bytes)
            condition = "any of them"
            if number % 5 == 0:
                condition = "uint32(0) == 0xFEEDFACF and any of them"
            out.write("    condition:\n        %s\n}\n\n" % condition)
    block = rng.randbytes(64 * MIB)
    for number in range(files):
        folder = os.path.join(data, "katalog%03d" % (number // 100))
        os.makedirs(folder, exist_ok=True)
        size = rng.randrange(24 * KIB, 84 * KIB)
        start = rng.randrange(len(block) - size)
        body = bytearray(block[start:start + size])
        head = b"#!/bin/sh\n" if number % 10 == 0 else MACHO
        body[: len(head)] = head
        if number % 97 == 0:
            text = rng.choice(texts).encode()
            at = rng.randrange(64, size - len(text))
            body[at:at + len(text)] = text
        with open(os.path.join(folder, "plik%05d.bin" % number), "wb") as out:
            out.write(body)
    return rule_file, data


def hits_of(output):
    hits = set()
    for line in output.splitlines():
        rule, _, path = line.partition(" ")
        if rule != "seconds" and path:
            hits.add((rule, os.path.realpath(path)))
    return hits


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scanner", default=os.path.join(HERE, "..", "build", "bench", "RuleScannerBench"))
    parser.add_argument("--shape", choices=sorted(SHAPES), default="standard")
    parser.add_argument("--tree")
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--rules", type=int)
    parser.add_argument("--yara-threads", type=int)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    runs = max(5, arguments.runs)
    rules = arguments.rules or SHAPES[arguments.shape]
    tree = arguments.tree or "/tmp/zorbelin-rules-tree" + ("" if arguments.shape == "standard"
                                                           else "-" + arguments.shape)
    rule_file, data = generate(os.path.abspath(tree), arguments.files, rules)
    print("load average before: %.2f %.2f %.2f on %d cores, pinned to %d"
          % (os.getloadavg() + (os.cpu_count(), len(os.sched_getaffinity(0)))))

    tools = {"scanner": [os.path.abspath(arguments.scanner), "--scan", rule_file, data]}
    if shutil.which("yara"):
        threads = ["-p", str(arguments.yara_threads)] if arguments.yara_threads else []
        tools["yara"] = ["yara", "-r", "-w"] + threads + [rule_file, data]
    else:
        print("yara: not installed, skipped")

    found = {}
    for name, command in tools.items():
        found[name] = hits_of(timed(command)[3].decode("utf-8", "replace"))
    times = {name: [] for name in tools}
    cpu = {name: [] for name in tools}
    memory = {name: [] for name in tools}
    for _ in range(runs):
        for name, command in tools.items():
            wall, used, peak, _ = timed(command)
            times[name].append(wall)
            cpu[name].append(used)
            memory[name].append(peak)

    print("%s: %d rules, %d files, %d runs" % (arguments.shape, rules, arguments.files, runs))
    scanner = statistics.median(times["scanner"])
    print("scanner: %.3f s, CPU %.3f s, peak %d KiB, %d hits"
          % (scanner, statistics.median(cpu["scanner"]), max(memory["scanner"]),
             len(found["scanner"])))
    if "yara" in tools:
        peer = statistics.median(times["yara"])
        same = "hits equal" if found["yara"] == found["scanner"] else "HITS DIFFER"
        print("yara %s: %.3f s, CPU %.3f s, peak %d KiB, %d hits, scanner/yara %.2f, %s"
              % (" ".join(tools["yara"][1:-2]), peer, statistics.median(cpu["yara"]),
                 max(memory["yara"]), len(found["yara"]), scanner / peer, same))
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())
    return 0


if __name__ == "__main__":
    sys.exit(main())
