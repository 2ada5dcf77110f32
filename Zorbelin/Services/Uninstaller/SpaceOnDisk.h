#pragma once

#include "Services/FileWalk/EntryFacts.h"

#include <QByteArray>

#include <functional>

// What a bundle or a leftover occupies, the way the uninstaller counts it: every entry below
// a folder that is neither a folder nor a link adds its allocated size, at each of its names
// (a hard link counts at every path). Links are never followed; protected places are left
// out unread.
namespace SpaceOnDisk
{

struct Options {
    // Asked before every `checkEvery`-th entry; true ends the measure with what was added
    // up before that entry.
    std::function<bool()> shouldStop;
    int checkEvery = 512;
    // How an entry is described; fstatat without following a link when empty.
    std::function<FileWalk::EntryFacts(int folder, const char* name)> readFacts;
};

qint64 below(int folder, const QByteArray& path, const Options& options = {});
// The item at `path` counted the same way: a link or a file as itself, a folder by what lies
// below it (one swapped for a link meanwhile as nothing); nothing for an item not there.
qint64 ofItem(const QByteArray& path, const Options& options = {});

} // namespace SpaceOnDisk
