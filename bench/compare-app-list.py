#!/usr/bin/env python3
"""Compares the uninstaller's list scan with du on a warm cache.

    bench/compare-app-list.py [--scanner PATH] [--tree DIR] [--apps N] [--files F] [--runs R]

Generates in --tree (unless it is there already) a fake Mac whose /Applications holds N
bundles (300 by default) of about F files each (200), each with its Info.plist, spread over
nested Contents folders, with no links; the scanner is pointed at it through
ZORBELIN_SYSTEM_ROOT and HOME. Each tool runs once to warm the cache, then R interleaved runs
(at least 5); the median wall time of whole processes is reported as the scanner's time over
du's, and so is the median CPU time (user and system). du is `du -s -B1` over the bundles;
it counts the folders' own blocks, which the scanner leaves out, so the sizes must agree once
those are taken off. Never part of the test run.
"""
import argparse
import os
import random
import resource
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>com.example.app{index}</string>
<key>CFBundleName</key><string>App {index}</string>
<key>CFBundleShortVersionString</key><string>1.{index}</string>
</dict></plist>
"""


def timed(command, environment=None):
    """Wall seconds, CPU seconds (user and system) and standard output of one whole run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False,
                            env=environment)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    return wall, cpu, result.stdout


def generate(root, apps, files):
    rng = random.Random(39)
    applications = os.path.join(root, "Applications")
    os.makedirs(os.path.join(root, "Users", "bench"), exist_ok=True)
    for index in range(apps):
        bundle = os.path.join(applications, f"App {index}.app", "Contents")
        os.makedirs(os.path.join(bundle, "MacOS"), exist_ok=True)
        with open(os.path.join(bundle, "Info.plist"), "w") as plist:
            plist.write(PLIST.format(index=index))
        with open(os.path.join(bundle, "MacOS", f"App {index}"), "wb") as program:
            program.write(os.urandom(rng.randint(50_000, 400_000)))
        for number in range(files):
            folder = os.path.join(bundle, "Resources", f"r{number % 12}", f"s{number % 5}")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, f"f{number}.bin"), "wb") as item:
                item.write(b"x" * rng.randint(100, 30_000))


def ensure_tree(tree, apps, files):
    marker = os.path.join(tree, ".generated")
    if os.path.exists(marker):
        return
    generate(os.path.join(tree, "root"), apps, files)
    open(marker, "w").close()


def scanner_sizes(output):
    sizes = {}
    for line in output.splitlines():
        size, _, path = line.partition(b" ")
        if size != b"seconds":
            sizes[path] = int(size)
    return sizes


def du_sizes(output):
    sizes = {}
    for line in output.splitlines():
        size, _, path = line.partition(b"\t")
        sizes[path] = int(size)
    return sizes


def folder_bytes(bundle):
    """The blocks of the bundle's own folders, which du counts and the scanner does not."""
    total = os.lstat(bundle).st_blocks * 512
    for folder, folders, _ in os.walk(bundle):
        for name in folders:
            total += os.lstat(os.path.join(folder, name)).st_blocks * 512
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scanner", default=os.path.join(HERE, "..", "build", "bench", "AppRegistryBench"))
    parser.add_argument("--tree", default="/tmp/zorbelin-app-tree")
    parser.add_argument("--apps", type=int, default=300)
    parser.add_argument("--files", type=int, default=200)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    ensure_tree(arguments.tree, arguments.apps, arguments.files)
    root = os.path.abspath(os.path.join(arguments.tree, "root"))
    applications = os.path.join(root, "Applications")
    bundles = sorted(os.path.join(applications, name) for name in os.listdir(applications))
    environment = dict(os.environ, ZORBELIN_SYSTEM_ROOT=root, HOME=os.path.join(root, "Users", "bench"))
    tools = {
        "scanner": ([os.path.abspath(arguments.scanner), "--scan"], environment),
        "du": (["du", "-s", "-B1"] + bundles, None),
    }
    print(f"load average before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}"
          f" on {os.cpu_count()} cores")
    times = {name: [] for name in tools}
    cpus = {name: [] for name in tools}
    outputs = {}
    for command, env in tools.values():
        timed(command, env)  # warm-up
    for _ in range(arguments.runs):
        for name, (command, env) in tools.items():
            seconds, cpu, outputs[name] = timed(command, env)
            times[name].append(seconds)
            cpus[name].append(cpu)
    median = {name: statistics.median(values) for name, values in times.items()}
    cpu = {name: statistics.median(values) for name, values in cpus.items()}
    scanned = scanner_sizes(outputs["scanner"])
    measured = {path: size - folder_bytes(path.decode()) for path, size in du_sizes(outputs["du"]).items()}
    print(f"\n== {applications} ({len(bundles)} bundles)")
    print(f"  scanner median {median['scanner']:8.3f} s, CPU {cpu['scanner']:8.3f} s over {arguments.runs} runs")
    print(f"  du      median {median['du']:8.3f} s, CPU {cpu['du']:8.3f} s over {arguments.runs} runs"
          f"   scanner/du = {median['scanner'] / median['du']:.2f}, CPU {cpu['scanner'] / cpu['du']:.2f}")
    agree = scanned == measured
    print(f"  sizes   scanner {len(scanned)}  du {len(measured)}  {'equal' if agree else 'DIFFERENT'}")
    for path in sorted(set(scanned) | set(measured)):
        if scanned.get(path) != measured.get(path):
            print(f"    {path.decode(errors='replace')}: scanner {scanned.get(path)} du {measured.get(path)}")
    print(f"\nload average after: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
    return 0 if agree else 1


if __name__ == "__main__":
    sys.exit(main())
