#!/usr/bin/env python3
"""Generates a folder tree of about N entries (default 1,000,000) for the walk comparison.

    generate-tree.py ROOT [N] [SHAPE]

SHAPE is "mixed" (the default: nested folders, empty and small files, a few larger ones,
hard links and symbolic links), "wide:K" (K folders sharing the N entries, each a flat
folder of empty and small files named as a mail store names its messages, every tenth
with data) or "deep" (a chain of N folders,
each holding the next and one small file)."""
import os
import random
import sys


def wide(root, total, folders):
    payload = b"x" * 6000
    rng = random.Random(7)
    os.makedirs(root, exist_ok=True)
    made = 0
    for folder in range(folders):
        path = os.path.join(root, f"w{folder:03d}")
        os.mkdir(path)
        made += 1
        for index in range(total // folders):
            # Named as a mail store names its messages.
            name = f"{1700000000 + index}.M{rng.randrange(10**6)}P{rng.randrange(10**5)}.host,S={index}:2,S"
            fd = os.open(os.path.join(path, name), os.O_WRONLY | os.O_CREAT, 0o644)
            if index % 10 == 0:
                os.write(fd, payload[: rng.randint(1, len(payload))])
            os.close(fd)
            made += 1
    return made


def deep(root, total):
    os.makedirs(root, exist_ok=True)
    folder = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    for level in range(total):
        fd = os.open("f", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=folder)
        os.write(fd, b"x" * (level % 5000 + 1))
        os.close(fd)
        os.mkdir("d", dir_fd=folder)
        below = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=folder)
        os.close(folder)
        folder = below
    os.close(folder)
    return 2 * total


def main():
    root = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    shape = sys.argv[3] if len(sys.argv) > 3 else "mixed"
    if shape.startswith("wide:"):
        print(wide(root, total, int(shape[5:])))
        return
    if shape == "deep":
        print(deep(root, total))
        return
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
