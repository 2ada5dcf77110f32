#!/usr/bin/env python3
"""Compares the rule scanner with Debian's yara on a warm cache.

    flock /tmp/bench-cores.lock taskset -c 0,1 bench/compare-rules.py \
        [--scanner PATH] [--shape standard|large|real] [--tree DIR] [--files N] [--rules R] \
        [--yara-threads P] [--runs K]

Generates in --tree (unless it is there already) one rule file of R rules and N files that
are all worth scanning, with no hidden names and no links, a few of them carrying what some
rule looks for. The shape sets the rules, R and the default tree:
- "standard" (400 rules) and "large" (2,272, the size of a large public rule set): text and
  hex strings, some anchored on the program magic, no modules; N files (20,000 by default,
  about 1.1 GiB in all), programs and scripts of 24 to 84 KiB;
- "real" (360 rules), shaped as a system's malware rules are: private rules on the program
  headers that the others build on, hex strings with wildcards, alternatives and jumps,
  SHA-1 and MD5 calls over small programs (guarded by their size), strings at or within a
  range of offsets, wide and nocase texts; N files (2,500 by default, about 1.3 GiB) of
  mixed sizes, most of 24 KiB to 1 MiB, one in fifty of 4 to 24 MiB and one library of
  117 MiB, so that one long scan runs beside many short ones. Both tools run once to warm the cache, then K interleaved runs (at least 5).
Whole processes are timed, rule compiling and start-up included; yara runs as `yara -r -w`
at its default number of threads, or at P threads when --yara-threads is given. Pin the
whole script (both tools inherit it) to the cores the figures are for. Reported: the median
wall and CPU time of each and their ratio, the hits of both (which must be equal) and the
peak memory of each. When yara is not installed it is skipped with a note. Never part of
the test run.
"""
import argparse
import hashlib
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
SHAPES = {"standard": 400, "large": 2272, "real": 360}
DEFAULT_FILES = {"standard": 20000, "large": 20000, "real": 2500}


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


def hex_pattern(rng, length):
    """Hex bytes with the wildcards, alternatives and jumps such rules use."""
    parts = []
    for index in range(length):
        roll = rng.random()
        if 0 < index < length - 1 and roll < 0.12:
            parts.append("??")
        elif 0 < index < length - 1 and roll < 0.16:
            parts.append("[%d-%d]" % (rng.randrange(1, 4), rng.randrange(4, 9)))
        elif roll < 0.20:
            parts.append("( %02X | %02X )" % (rng.randrange(256), rng.randrange(256)))
        else:
            parts.append("%02X" % rng.randrange(256))
    return " ".join(parts)


def generate_real(tree, files, rules):
    rule_file = os.path.join(tree, "rules.yara")
    data = os.path.join(tree, "data")
    if os.path.isfile(rule_file) and os.path.isdir(data):
        return rule_file, data
    os.makedirs(data, exist_ok=True)
    rng = random.Random(20261217)
    block = rng.randbytes(128 * MIB)
    small = []
    texts = []
    for number in range(files):
        folder = os.path.join(data, "Program%03d.app" % (number // 50), "Contents", "MacOS")
        os.makedirs(folder, exist_ok=True)
        if number == files // 3:
            size = 117 * MIB
        elif number % 50 == 7:
            size = rng.randrange(4 * MIB, 24 * MIB)
        else:
            size = rng.randrange(24 * KIB, MIB)
        start = rng.randrange(len(block) - size)
        body = bytearray(block[start:start + size])
        head = b"#!/bin/sh\n" if number % 10 == 0 else MACHO + b"\x07\x00\x00\x01"
        body[: len(head)] = head
        if number % 89 == 0:
            text = ("Zlosliwy%05d" % number).encode()
            texts.append(text.decode())
            at = rng.randrange(64, size - len(text))
            body[at:at + len(text)] = text
        if size < 200 * KIB and number % 10 != 0:
            small.append(bytes(body))
        with open(os.path.join(folder, "plik%05d" % number), "wb") as out:
            out.write(body)
    known = rng.sample(small, min(12, len(small)))
    with open(rule_file, "w") as out:
        out.write('import "hash"\n\n')
        out.write("private rule Macho\n{\n    condition:\n"
                  "        uint32(0) == 0xFEEDFACF or uint32(0) == 0xCAFEBABE\n}\n\n")
        out.write("private rule Skrypt\n{\n    condition:\n        uint16(0) == 0x2123\n}\n\n")
        for number in range(rules):
            out.write("rule Regula%04d\n{\n    meta:\n        description = \"R%04d\"\n"
                      % (number, number))
            kind = number % 6
            if kind == 0:
                sample = known[(number // 6) % len(known)] if number // 6 < len(known) else None
                digest = (hashlib.sha1(sample).hexdigest() if sample
                          else "%040x" % rng.getrandbits(160))
                out.write("    condition:\n        Macho and filesize < 200KB and "
                          "hash.sha1(0, filesize) == \"%s\"\n}\n\n" % digest)
                continue
            if kind == 1:
                digest = "%032x" % rng.getrandbits(128)
                out.write("    condition:\n        Macho and filesize < 100KB and "
                          "hash.md5(0, filesize) == \"%s\"\n}\n\n" % digest)
                continue
            out.write("    strings:\n")
            out.write("        $h0 = { %s }\n" % hex_pattern(rng, rng.randrange(10, 18)))
            out.write("        $h1 = { %s }\n" % hex_pattern(rng, rng.randrange(8, 14)))
            if texts and number % 7 == 0:
                out.write('        $t0 = "%s"\n' % texts[(number // 7) % len(texts)])
            else:
                out.write('        $t0 = "%s" nocase\n' % words(rng, 1, rng.randrange(10, 18))[0])
            out.write('        $t1 = "%s" wide\n' % words(rng, 1, rng.randrange(8, 14))[0])
            if kind == 2:
                condition = "Macho and filesize < 4MB and ($t0 or $t1 or all of ($h*))"
            elif kind == 3:
                condition = "(Macho and $h0 in (0..4096) and $h1) or $t0 or $t1"
            elif kind == 4:
                condition = "Skrypt and (any of ($t*) or $h1 at 16 or $h0)"
            else:
                condition = "(Macho or Skrypt) and 2 of them"
            out.write("    condition:\n        %s\n}\n\n" % condition)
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
    parser.add_argument("--files", type=int)
    parser.add_argument("--rules", type=int)
    parser.add_argument("--yara-threads", type=int)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    runs = max(5, arguments.runs)
    rules = arguments.rules or SHAPES[arguments.shape]
    tree = arguments.tree or "/tmp/zorbelin-rules-tree" + ("" if arguments.shape == "standard"
                                                           else "-" + arguments.shape)
    files = arguments.files or DEFAULT_FILES[arguments.shape]
    make = generate_real if arguments.shape == "real" else generate
    rule_file, data = make(os.path.abspath(tree), files, rules)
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

    print("%s: %d rules, %d files, %d runs" % (arguments.shape, rules, files, runs))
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
