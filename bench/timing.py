"""What the comparison scripts share: one whole run timed, and the lock of the timing cores."""
import contextlib
import fcntl
import os
import subprocess
import tempfile
import time


def timed(command):
    """Wall seconds, CPU seconds (user and system), peak resident memory (KiB) and standard
    output (bytes) of one whole run, measured on that process alone.

    The peak comes from /usr/bin/time: a process forked from this one starts with this
    script's pages, and the kernel keeps that high mark across exec, so wait4's own figure
    would be the script's size whenever the script is the larger."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        output = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        peak = int(report.read().split()[-1])
    return wall, usage.ru_utime + usage.ru_stime, peak, output


@contextlib.contextmanager
def held(lock_path):
    """The lock at lock_path held for as long as the block runs (nothing when no path is
    given), so that rounds of other benches on the same cores take turns with ours."""
    if not lock_path:
        yield
        return
    with open(lock_path, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)
