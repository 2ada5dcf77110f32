#!/usr/bin/env python3
"""Generates a folder tree of about N entries (default 1,000,000) for the walk comparison:
nested folders, empty and small files, a few larger ones, hard links and symbolic links."""
import os
import random
import sys


def main():
    root = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rng = random.Random(7)
    made = 0
    os.makedirs(root, exist_ok=True)
    top = 0
    payload = b"x" * 6000
    while made < total:
        top_dir = os.path.join(root, f"d{top:04d}")
        top += 1
        os.mkdir(top_dir)
        made += 1
        for sub in range(10):
            sub_dir = os.path.join(top_dir, f"sub{sub:02d}")
            os.mkdir(sub_dir)
            made += 1
            for index in range(rng.randint(40, 160)):
                path = os.path.join(sub_dir, f"file{index:04d}.{rng.choice(['txt', 'jpg', 'log', 'bin'])}")
                fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
                if index % 10 == 0:
                    os.write(fd, payload[: rng.randint(1, len(payload))])
                os.close(fd)
                made += 1
                if index % 97 == 5:
                    os.link(path, path + ".hardlink")
                    made += 1
                if index % 89 == 3:
                    os.symlink(path, path + ".symlink")
                    made += 1
            if made >= total:
                break
    print(made)


if __name__ == "__main__":
    main()
