#!/usr/bin/env python3
"""Compares the disk-tree walk with gdu and du, end to end on a warm cache.

    bench/compare-walk.py [--walker PATH] [--tree DIR] [--entries N] [--shape S] [--runs R] [ROOT ...]

Generates a tree of about --entries entries (1,000,000 by default) of --shape ("mixed",
"wide:K" or "deep", as generate-tree.py makes them) in --tree unless it is there already,
then times each tool on that tree and on every ROOT (/usr by default): one warm-up run each,
then R interleaved runs (at least 5), reporting the median wall time of whole processes and
the engine's time as a ratio of each peer's. Totals are checked
against `find ROOT -type f -printf '%b\\n'` summed × 512, which counts a file at each of
its hard-link paths and no folder blocks, as the engine does (du and gdu count a
hard-linked file once and add folder blocks, so they differ). Memory per node is the
engine's (peak RSS − baseline − name bytes) / nodes. Never part of the test run.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, result.stdout.decode("utf-8", "replace")


def engine_figures(output):
    figures = {}
    for line in output.splitlines():
        key, _, value = line.partition(" ")
        figures[key] = float(value)
    return figures


def first_number(output):
    for field in output.split():
        if field.isdigit():
            return int(field)
    return None


def find_bytes(root):
    output = subprocess.run(["find", root, "-type", "f", "-printf", "%b\\n"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False).stdout
    return 512 * sum(int(line) for line in output.split() if line)


def ensure_tree(tree, entries, shape):
    marker = os.path.join(tree, ".generated")
    if os.path.exists(marker):
        return
    subprocess.run([sys.executable, os.path.join(HERE, "generate-tree.py"), os.path.join(tree, "data"),
                    str(entries), shape], check=True, stdout=subprocess.DEVNULL)
    open(marker, "w").close()


def compare(root, walker, runs):
    tools = {
        "engine": [walker, "--walk", root],
        "gdu": ["gdu", "-n", "-p", "-s", "--no-prefix", root],
        "du": ["du", "-s", "-B1", root],
    }
    times = {name: [] for name in tools}
    outputs = {}
    for name, command in tools.items():
        timed(command)  # warm-up
    for _ in range(runs):
        for name, command in tools.items():
            seconds, outputs[name] = timed(command)
            times[name].append(seconds)
    median = {name: statistics.median(values) for name, values in times.items()}
    engine = engine_figures(outputs["engine"])
    expected = find_bytes(root)
    print(f"\n== {root}")
    for name in tools:
        ratio = "" if name == "engine" else f"   engine/{name} = {median['engine'] / median[name]:.2f}"
        print(f"  {name:<7} median {median[name]:8.3f} s over {runs} runs{ratio}")
    print(f"  total   engine {int(engine['bytes'])}  find×512 {expected}  "
          f"{'equal' if int(engine['bytes']) == expected else 'DIFFERENT'}")
    print(f"          gdu {first_number(outputs['gdu'])}  du {first_number(outputs['du'])}")
    print(f"  memory  {engine['bytes_per_node']:.1f} bytes per node beyond its name "
          f"({int(engine['nodes'])} nodes, peak {int(engine['peak_kib'])} KiB, "
          f"baseline {int(engine['baseline_kib'])} KiB, names {int(engine['name_bytes'])} B)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--walker", default=os.path.join(HERE, "..", "build", "bench", "DiskWalkBench"))
    parser.add_argument("--tree", default="/tmp/zorbelin-walk-tree")
    parser.add_argument("--entries", type=int, default=1_000_000)
    parser.add_argument("--shape", default="mixed")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("roots", nargs="*", default=["/usr"])
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    ensure_tree(arguments.tree, arguments.entries, arguments.shape)
    print(f"load average before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}"
          f" on {os.cpu_count()} cores")
    for root in [os.path.join(arguments.tree, "data")] + arguments.roots:
        compare(root, os.path.abspath(arguments.walker), arguments.runs)
    print(f"\nload average after: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")


if __name__ == "__main__":
    main()
