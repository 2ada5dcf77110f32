#!/usr/bin/env python3
"""Compares one pass of the monitor's application lists with ps on the same processes.

    bench/compare-monitor-lists.py [--lists PATH] [--runs R]

Times, as whole processes and in alternating order, the lists' pass (the memory list, which
reads every process's smaps_rollup, and the processor list; MonitorListsBench --once) and
`ps -eo pid,rss,time,comm`, which reads every process's stat and status. The median of R runs
(at least 5) is reported as the pass's time over ps's; the aim is no slower than ps. Never
part of the test run.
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
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start, result.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lists", default=os.path.join(HERE, "..", "build", "bench", "MonitorListsBench"))
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    commands = {
        "lists": [os.path.abspath(arguments.lists), "--once"],
        "ps": ["ps", "-eo", "pid,rss,time,comm"],
    }
    times = {name: [] for name in commands}
    failures = 0
    for run in range(arguments.runs):
        order = list(commands) if run % 2 == 0 else list(reversed(commands))
        for name in order:
            seconds, code = timed(commands[name])
            times[name].append(seconds)
            if code != 0:
                failures += 1
                print(f"  {name} failed (exit {code})")
    processes = sum(1 for entry in os.listdir("/proc") if entry.isdigit())
    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"== {processes} processes, {arguments.runs} runs")
    print(f"  lists median {median['lists'] * 1000:8.1f} ms")
    print(f"  ps    median {median['ps'] * 1000:8.1f} ms   lists/ps = {median['lists'] / median['ps']:.2f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
