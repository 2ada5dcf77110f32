#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

// What every fuzz program shares: a private home and scratch folder, so a parser that reads
// or writes beside its file never touches the user's, and two ways to turn the fuzzer's bytes
// into what a parser reads: one choice and a content, or a small tree of files.
namespace FuzzSupport
{

struct Input {
    // Which of the program's parsers reads this input: the first byte, modulo the count.
    unsigned choice = 0;
    QByteArray content;
};

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline Input split(const std::uint8_t* data, std::size_t size, unsigned choices)
{
    if (size == 0)
        return {};
    return { unsigned(data[0]) % choices, bytes(data + 1, size - 1) };
}

inline QTemporaryDir& scratchFolder()
{
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("zorbelin-fuzz-XXXXXX")));
    return dir;
}

// Called before the first input (FuzzStart.cpp): the home, data and cache folders all lie in the
// scratch folder, and a Qt application object exists for the parsers that ask for one.
inline void start(int* argc, char*** argv)
{
    const QByteArray home = QFile::encodeName(scratchFolder().path() + QStringLiteral("/home"));
    QDir().mkpath(QFile::decodeName(home));
    ::setenv("HOME", home.constData(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QCoreApplication application(*argc, *argv);
}

// A fresh, empty folder for one input.
inline QString freshFolder(const QString& name = QStringLiteral("input"))
{
    const QString path = scratchFolder().filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

inline QString place(const QString& folder, const QString& relative, const QByteArray& content)
{
    const QString path = folder + u'/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

// A tree written below `folder` from records separated by NUL bytes: a record's first line
// names the file (relative; "..", empty and "." parts are dropped), the rest is its content.
// A name that begins with '@' makes a symbolic link whose target is the content.
inline void placeTree(const QString& folder, const QByteArray& content)
{
    for (const QByteArray& record : content.split('\0')) {
        const qsizetype end = record.indexOf('\n');
        QByteArray name = end < 0 ? record : record.left(end);
        const QByteArray body = end < 0 ? QByteArray() : record.mid(end + 1);
        const bool link = name.startsWith('@');
        if (link)
            name.remove(0, 1);
        QStringList parts;
        for (const QByteArray& part : name.split('/'))
            if (!part.isEmpty() && part != "." && part != "..")
                parts.append(QFile::decodeName(part));
        if (parts.isEmpty() || parts.size() > 12)
            continue;
        const QString path = folder + u'/' + parts.join(u'/');
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (link)
            (void)::symlink(body.constData(), QFile::encodeName(path).constData());
        else
            place(folder, parts.join(u'/'), body);
    }
}

} // namespace FuzzSupport
