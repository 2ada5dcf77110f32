#!/usr/bin/env python3
"""A machine in use, for the monitor's bench: a program holding 3 GiB with 50-400 MiB more taken
and given back every half second, and a file of 1-64 MiB written and removed, so that the used
and free memory and the free disk space change at every pass of the monitor.

    bench/busy-machine.py [--seconds 600] [--folder /tmp]
"""

import argparse
import os
import random
import signal
import sys
import time
from pathlib import Path


def touch(buffer: bytearray) -> None:
    for i in range(0, len(buffer), 4096):
        buffer[i] = 1


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=600)
    parser.add_argument("--folder", default="/tmp")
    args = parser.parse_args()
    # The bench ends it with SIGTERM: the file it writes goes with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    end = time.time() + args.seconds
    held = bytearray(3 << 30)
    touch(held)
    path = Path(args.folder) / f"zorbelin-busy-{os.getpid()}.bin"
    try:
        while time.time() < end:
            more = bytearray(random.randint(50, 400) << 20)
            touch(more)
            path.write_bytes(os.urandom(random.randint(1, 64) << 20))
            time.sleep(0.5)
            path.unlink()
            del more
    finally:
        path.unlink(missing_ok=True)


if __name__ == "__main__":
    main()
