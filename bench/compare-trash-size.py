#!/usr/bin/env python3
"""Times the notifications' measure of the Trash against du, end to end on a warm cache.

    bench/compare-trash-size.py [--measurer PATH] [--home DIR] [--files N] [--runs R]

Fills DIR/.Trash (a fresh home, /tmp/zorbelin-trash-home by default) with about --files
files (100,000 by default): loose files of many sizes, folders of them, application
packages whose contents are counted too, and links, which are never followed. Then it
runs the measurer (HOME=DIR) and `du -s -B1 DIR/.Trash` once each as a warm-up and R
interleaved times (at least 5), and reports the median wall time of whole processes and
the measurer's time as a ratio of du's. The measurer's total is checked against the
allocated bytes of the regular files, `find -type f -printf '%b'` summed × 512; du's
differs by the folders' own blocks. Run it pinned and holding the bench lock:
    flock /tmp/bench-cores.lock taskset -c 0,1 bench/compare-trash-size.py
Never part of the test run.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command, env=None):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, check=False)
    return time.perf_counter() - start, result.stdout.decode("utf-8", "replace")


def write_file(path, size, rng):
    with open(path, "wb") as out:
        if size:
            out.write(rng.randbytes(min(size, 4096)) * (size // 4096 + 1))
            out.truncate(size)


def fill_trash(trash, files):
    """About `files` files; the same tree for the same count."""
    rng = random.Random(43)
    made = 0
    os.makedirs(trash)
    while made < files:
        kind = rng.random()
        if kind < 0.1:
            # An application package, entered like any folder.
            app = os.path.join(trash, f"Program {made}.app", "Contents")
            for part in ("MacOS", "Resources", "Frameworks/Lib.framework/Versions/A"):
                folder = os.path.join(app, part)
                os.makedirs(folder)
                for index in range(rng.randint(5, 40)):
                    write_file(os.path.join(folder, f"r{index}.dat"), rng.choice([0, 300, 5000, 70000]), rng)
                    made += 1
            os.symlink("Versions/A", os.path.join(app, "Frameworks/Lib.framework/Current"))
        elif kind < 0.6:
            folder = os.path.join(trash, f"Folder {made}")
            os.makedirs(os.path.join(folder, "inner"))
            for index in range(rng.randint(20, 200)):
                where = folder if index % 3 else os.path.join(folder, "inner")
                write_file(os.path.join(where, f"plik {index}.txt"), rng.choice([0, 1, 900, 4096, 20000]), rng)
                made += 1
        else:
            write_file(os.path.join(trash, f"dokument {made}.pdf"), rng.randint(0, 500_000), rng)
            made += 1
            if rng.random() < 0.05:
                # A link out of the Trash counts nothing of its target.
                os.symlink("/usr", os.path.join(trash, f"link {made}"))
    return made


def regular_file_bytes(root):
    output = subprocess.run(["find", root, "-type", "f", "-printf", "%b\\n"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False).stdout
    return 512 * sum(int(line) for line in output.split() if line)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--measurer", default=os.path.join(HERE, "..", "build", "bench", "TrashSizeBench"))
    parser.add_argument("--home", default="/tmp/zorbelin-trash-home")
    parser.add_argument("--files", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    trash = os.path.join(arguments.home, ".Trash")
    marker = os.path.join(arguments.home, f".generated-{arguments.files}")
    if not os.path.exists(marker):
        subprocess.run(["rm", "-rf", arguments.home], check=True)
        made = fill_trash(trash, arguments.files)
        open(marker, "w").close()
        print(f"made {made} files in {trash}")
    env = dict(os.environ, HOME=arguments.home)
    tools = {
        "measurer": [os.path.abspath(arguments.measurer), "--measure"],
        "du": ["du", "-s", "-B1", trash],
    }
    print(f"load average before: {' '.join(f'{v:.2f}' for v in os.getloadavg())} on {os.cpu_count()} cores,"
          f" affinity {sorted(os.sched_getaffinity(0))}")
    outputs = {}
    times = {name: [] for name in tools}
    for command in tools.values():
        timed(command, env)  # warm-up
    for _ in range(arguments.runs):
        for name, command in tools.items():
            seconds, outputs[name] = timed(command, env)
            times[name].append(seconds)
    median = {name: statistics.median(values) for name, values in times.items()}
    for name in tools:
        print(f"  {name:<9} median {median[name]:7.3f} s over {arguments.runs} runs"
              f"  ({', '.join(f'{t:.3f}' for t in times[name])})")
    print(f"  measurer/du = {median['measurer'] / median['du']:.2f}  (at most 1.20 is the goal)")
    counted = int(dict(line.split(" ", 1) for line in outputs["measurer"].splitlines())["bytes"])
    expected = regular_file_bytes(trash)
    print(f"  total   measurer {counted}  files' blocks×512 {expected}  "
          f"{'equal' if counted == expected else 'DIFFERENT'}   du {outputs['du'].split()[0]}")
    print(f"load average after: {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
    return 0 if counted == expected else 1


if __name__ == "__main__":
    sys.exit(main())
