#!/usr/bin/env python3
"""Generates a folder tree of N files (default 500,000) for the large-file comparison:
nested folders of empty and small files, some hidden, symbolic links, and a few files
whose blocks are reserved with fallocate, of sizes on both sides of 500 MiB (one of them
sparse: long, but occupying nothing). No hard links, packages or Trash folders, which
find would count where the finder must not."""
import os
import random
import sys

MIB = 1 << 20
THRESHOLD = 524_288_000


def main():
    root = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 500_000
    rng = random.Random(27)
    os.makedirs(root, exist_ok=True)
    payload = b"x" * 6000
    made = 0
    top = 0
    while made < total:
        top_dir = os.path.join(root, f"d{top:04d}")
        top += 1
        for sub in range(10):
            sub_dir = os.path.join(top_dir, f"sub{sub:02d}", "deeper" if sub % 3 == 0 else "")
            os.makedirs(sub_dir, exist_ok=True)
            for index in range(rng.randint(40, 160)):
                hidden = "." if index % 17 == 0 else ""
                name = f"{hidden}file{index:04d}.{rng.choice(['txt', 'jpg', 'log', 'bin'])}"
                path = os.path.join(sub_dir, name)
                fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
                if index % 10 == 0:
                    os.write(fd, payload[: rng.randint(1, len(payload))])
                os.close(fd)
                made += 1
                if index % 89 == 3:
                    os.symlink(path, path + ".symlink")
            if made >= total:
                break
    large = [THRESHOLD, THRESHOLD - 4096, THRESHOLD + 4096, 700 * MIB, 1024 * MIB]
    for number, size in enumerate(large):
        folder = os.path.join(root, f"d{rng.randrange(top):04d}", f"sub{rng.randrange(10):02d}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"{'.' if number % 2 else ''}large{number}.img")
        fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
        os.posix_fallocate(fd, 0, size)
        os.close(fd)
        os.symlink(path, path + ".symlink")
    sparse = os.path.join(root, "d0000", "sparse.raw")
    with open(sparse, "wb") as out:
        out.truncate(4096 * MIB)
    print(made + len(large) + 1)


if __name__ == "__main__":
    main()
