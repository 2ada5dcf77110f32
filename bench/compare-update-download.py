#!/usr/bin/env python3
"""Sets the memory of a 512 MiB update download beside curl's, on the same loopback file.

    bench/compare-update-download.py [--downloader PATH] [--folder DIR] [--mib N] [--runs R]

Serves an image of --mib MiB (512 by default) over HTTPS on 127.0.0.1 with a certificate
made for the run, then downloads it R times (at least 5), interleaved, with the update
installer (`UpdateDownloadBench`, the address's host taken as the download domain) and
with `curl -o`, each into a fresh temporary folder. Reported per tool: the median peak
resident memory of the whole process (from wait4) and the median wall time; for the
installer also the median growth of its resident memory from just before the download to
its peak, which should stay under 32 MiB. Every run's file is checked for its size. Run it
pinned and holding the bench lock:
    flock /tmp/bench-cores.lock taskset -c 0,1 bench/compare-update-download.py
Never part of the test run.
"""
import argparse
import http.server
import os
import shutil
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def measured(command, env):
    """Wall seconds, peak RSS in KiB and standard output of one whole process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return time.perf_counter() - start, usage.ru_maxrss, output.decode("utf-8", "replace"), process.returncode


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    certificate = os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", certificate],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, certificate


def make_image(path, mib):
    block = os.urandom(1 << 20)
    with open(path, "wb") as out:
        for _ in range(mib):
            out.write(block)


def serve(folder, key, certificate):
    handler = lambda *args: http.server.SimpleHTTPRequestHandler(*args, directory=folder)
    http.server.SimpleHTTPRequestHandler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--downloader", default=os.path.join(HERE, "..", "build", "bench", "UpdateDownloadBench"))
    parser.add_argument("--folder", default=None, help="where the image and the downloads go")
    parser.add_argument("--mib", type=int, default=512)
    parser.add_argument("--runs", type=int, default=5)
    arguments = parser.parse_args()
    if arguments.runs < 5:
        parser.error("the median needs at least 5 runs")
    folder = tempfile.mkdtemp(prefix="zorbelin-download-bench-", dir=arguments.folder)
    try:
        served = os.path.join(folder, "served")
        os.mkdir(served)
        image = os.path.join(served, "Zorbelin-3.5.0.dmg")
        make_image(image, arguments.mib)
        size = os.path.getsize(image)
        key, certificate = make_certificate(folder)
        server = serve(served, key, certificate)
        url = f"https://127.0.0.1:{server.server_address[1]}/Zorbelin-3.5.0.dmg"
        print(f"load average before: {' '.join(f'{v:.2f}' for v in os.getloadavg())} on {os.cpu_count()} cores,"
              f" affinity {sorted(os.sched_getaffinity(0))}")

        def installer_run(target):
            env = dict(os.environ, TMPDIR=target)
            return [os.path.abspath(arguments.downloader), "--download", url, certificate], env

        def curl_run(target):
            return ["curl", "-sS", "--fail", "--cacert", certificate, "-o",
                    os.path.join(target, "Zorbelin-3.5.0.dmg"), url], dict(os.environ)

        figures = {"installer": [], "curl": []}
        growth = []
        failures = 0
        for run in range(arguments.runs + 1):  # the first round warms the cache up
            for name, make in (("installer", installer_run), ("curl", curl_run)):
                target = os.path.join(folder, f"{name}-{run}")
                os.mkdir(target)
                command, env = make(target)
                seconds, peak, output, code = measured(command, env)
                landed = sum(os.path.getsize(os.path.join(where, file))
                             for where, _, files in os.walk(target) for file in files)
                if code != 0 or landed != size:
                    failures += 1
                    print(f"  {name} run {run}: exit {code}, {landed} of {size} bytes\n{output}")
                if run:
                    figures[name].append((seconds, peak))
                    if name == "installer":
                        values = dict(line.split(" ", 1) for line in output.splitlines() if " " in line)
                        growth.append(int(values["peak_kib"]) - int(values["baseline_kib"]))
                shutil.rmtree(target)
        server.shutdown()
        for name, runs in figures.items():
            print(f"  {name:<9} peak RSS median {statistics.median(p for _, p in runs) / 1024:7.1f} MiB"
                  f"   time median {statistics.median(s for s, _ in runs):6.2f} s over {len(runs)} runs"
                  f"  (peaks {', '.join(str(p // 1024) for _, p in runs)} MiB)")
        print(f"  installer growth during the download: median {statistics.median(growth) / 1024:.1f} MiB"
              f" (runs {', '.join(f'{g / 1024:.1f}' for g in growth)}; under 32 MiB is the goal)"
              f" for {size >> 20} MiB")
        print(f"load average after: {' '.join(f'{v:.2f}' for v in os.getloadavg())}")
        return 1 if failures else 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
