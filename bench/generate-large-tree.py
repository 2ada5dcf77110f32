#!/usr/bin/env python3
"""Generates a folder tree of N files (default 500,000) for the large-file comparison:
nested folders of empty and small files, some hidden, symbolic links, and a few files
whose blocks are reserved with fallocate, of sizes on both sides of 500 MiB (one of them
sparse: long, but occupying nothing). No hard links, packages or Trash folders, which
find would count where the finder must not.

    generate-large-tree.py ROOT [N] [SHAPE]

SHAPE is "balanced" (the default: top folders of equal weight), "home": a home folder
whose Library holds about 62 % of the files, in caches and containers several levels
down, beside Documents, Pictures, Downloads and a source tree, or "lopsided": the home
shape of half the files beside one folder that holds the other half."""
import os
import random
import sys

MIB = 1 << 20
THRESHOLD = 524_288_000


def home_folders(rng, total):
    """(folder, file count) pairs of a home: most files in Library, deep."""
    library = int(total * 0.62)
    rest = total - library
    folders = []
    per_leaf = 60
    for leaf in range(library // per_leaf):
        kind = ("Caches", "Containers", "Application Support")[leaf % 3]
        folders.append((os.path.join("Library", kind, f"app{leaf % 40:02d}", f"h{leaf // 40 % 16:x}",
                                     f"{leaf:05d}"), per_leaf))
    for leaf in range(rest // per_leaf):
        top = ("Documents", "Pictures", "Downloads", "Projects")[leaf % 4]
        folders.append((os.path.join(top, f"p{leaf % 50:02d}", f"{leaf:05d}"), per_leaf))
    return folders


def lopsided_folders(rng, total):
    """One folder of half the files (a mail or photo store flattened into one place), then a
    home of the rest."""
    yield os.path.join("Library", "Mail", "Everything"), total // 2
    yield from home_folders(rng, total - total // 2)


def balanced_folders(rng, total):
    """Top folders of ten, drawn as they are filled, so the tree is the one of earlier runs."""
    made = 0
    top = 0
    while made < total:
        for sub in range(10):
            count = rng.randint(40, 160)
            yield os.path.join(f"d{top:04d}", f"sub{sub:02d}", "deeper" if sub % 3 == 0 else ""), count
            made += count
            if made >= total:
                break
        top += 1


def main():
    root = sys.argv[1]
    total = int(sys.argv[2]) if len(sys.argv) > 2 else 500_000
    shape = sys.argv[3] if len(sys.argv) > 3 else "balanced"
    shapes = {"balanced": balanced_folders, "home": home_folders, "lopsided": lopsided_folders}
    if shape not in shapes:
        sys.exit("shape: balanced, home or lopsided")
    rng = random.Random(27)
    os.makedirs(root, exist_ok=True)
    payload = b"x" * 6000
    made = 0
    folders = []
    for relative, count in shapes[shape](rng, total):
        folders.append(relative)
        sub_dir = os.path.join(root, relative)
        os.makedirs(sub_dir, exist_ok=True)
        for index in range(count):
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
    large = [THRESHOLD, THRESHOLD - 4096, THRESHOLD + 4096, 700 * MIB, 1024 * MIB]
    for number, size in enumerate(large):
        if shape != "balanced":
            folder = os.path.join(root, folders[rng.randrange(len(folders))])
        else:
            top = len({relative.split(os.sep)[0] for relative in folders})
            folder = os.path.join(root, f"d{rng.randrange(top):04d}", f"sub{rng.randrange(10):02d}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"{'.' if number % 2 else ''}large{number}.img")
        fd = os.open(path, os.O_WRONLY | os.O_CREAT, 0o644)
        os.posix_fallocate(fd, 0, size)
        os.close(fd)
        os.symlink(path, path + ".symlink")
    sparse = os.path.join(root, folders[0].split(os.sep)[0] if shape == "balanced" else folders[0], "sparse.raw")
    with open(sparse, "wb") as out:
        out.truncate(4096 * MIB)
    print(made + len(large) + 1)


if __name__ == "__main__":
    main()
