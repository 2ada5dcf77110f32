#!/usr/bin/env python3
"""Compares the shredder's removal with rm -rf on the same tree, whole and half by half.

    bench/compare-shred.py [--shredder PATH] [--tree DIR] [--folders F] [--files N] [--runs R]

Generates in --tree (unless it is there already) a tree of N files (100,000 by default) in F
folders (5,000), a tenth of the files with a few bytes, the rest empty. Each run makes two
copies of it with cp -a (not timed) and then times, as whole processes, the shredder on one
copy (it measures the folder as the screen does when it is queued, then removes it) and
du -s followed by rm -rf on the other, in alternating order. The shredder reports how long
its measure and its removal took; the measure is set against du -s and the removal against
rm -rf, which like the removal finds the tree just walked. The median of R runs (at least 5)
is reported for each, with the shredder's whole time over rm's, the median of the run-by-run
ratios and the CPU time of each process (the removal may use two threads). Both copies must be
gone afterwards, and the shredder's figure must be what du -s counted. Never part of the test
run.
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


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


CPU = {}


def timed(command):
    """Wall seconds, exit code and output of one process; its CPU seconds go to CPU[command[0]]."""
    cpu = children_cpu()
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
    seconds = time.perf_counter() - start
    CPU.setdefault(os.path.basename(command[0]), []).append(children_cpu() - cpu)
    return seconds, result.returncode, result.stdout.decode()


def folder_bytes(root):
    """The blocks of the folders themselves, the root included, as du -s counts them."""
    total = 0
    for folder, _, _ in os.walk(root):
        total += os.lstat(folder).st_blocks * 512
    return total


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
    times = {"shredder": [], "measure": [], "removal": [], "du": [], "rm": []}
    failures = 0
    for run in range(arguments.runs):
        copies = {name: os.path.join(arguments.tree, f"copy-{name}") for name in ("shredder", "rm")}
        for copy in copies.values():
            subprocess.run(["rm", "-rf", copy], check=True)
            subprocess.run(["cp", "-a", source, copy], check=True)
        subprocess.run(["sync"], check=True)
        freed = {}

        def shredder():
            seconds, code, output = timed([os.path.abspath(arguments.shredder), "--shred", copies["shredder"]])
            fields = output.split()
            times["shredder"].append(seconds)
            if code != 0 or len(fields) != 4:
                return code or 1
            freed["shredder"] = int(fields[1])
            times["measure"].append(float(fields[2]))
            times["removal"].append(float(fields[3]))
            return 0

        def peer():
            seconds, code, output = timed(["du", "-s", "-B1", copies["rm"]])
            times["du"].append(seconds)
            if code == 0:
                freed["du"] = int(output.split()[0])
            seconds, removed, _ = timed(["rm", "-rf", copies["rm"]])
            times["rm"].append(seconds)
            return code or removed

        steps = {"shredder": shredder, "rm": peer}
        order = list(steps) if run % 2 == 0 else list(reversed(steps))
        for name in order:
            code = steps[name]()
            if code != 0 or os.path.lexists(copies[name]):
                failures += 1
                print(f"  {name} left its copy or failed (exit {code})")
        # du counts the folders' own blocks too, which removing them frees but the shredder
        # does not report: only the files' are compared.
        folder_blocks = folder_bytes(source)
        if freed.get("du", 0) - folder_blocks != freed.get("shredder", -1):
            failures += 1
            print(f"  the shredder freed {freed.get('shredder')} where du -s counted files of "
                  f"{freed.get('du', 0) - folder_blocks}")
    median = {name: statistics.median(values) for name, values in times.items() if values}

    def paired(ours, peer):
        return statistics.median(a / b for a, b in zip(times[ours], times[peer]))

    print(f"== {arguments.files} files in {arguments.folders} folders, {arguments.runs} runs")
    print(f"  shredder median {median['shredder']:8.3f} s")
    print(f"  rm -rf   median {median['rm']:8.3f} s   shredder/rm = {median['shredder'] / median['rm']:.2f}")
    print(f"  measure  median {median['measure']:8.3f} s   du -s    {median['du']:8.3f} s"
          f"   measure/du = {median['measure'] / median['du']:.2f}")
    print(f"  removal  median {median['removal']:8.3f} s   rm -rf   {median['rm']:8.3f} s"
          f"   removal/rm = {median['removal'] / median['rm']:.2f}")
    print(f"  run by run: shredder/rm {paired('shredder', 'rm'):.2f}, measure/du {paired('measure', 'du'):.2f},"
          f" removal/rm {paired('removal', 'rm'):.2f}")
    shredder_cpu = statistics.median(CPU[os.path.basename(arguments.shredder)])
    peer_cpu = statistics.median(a + b for a, b in zip(CPU["du"], CPU["rm"]))
    print(f"  CPU median: shredder {shredder_cpu:.3f} s, du -s + rm -rf {peer_cpu:.3f} s"
          f" (rm -rf alone {statistics.median(CPU['rm']):.3f} s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
