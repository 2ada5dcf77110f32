#pragma once

#include "support/FakePaths.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fake Mac in a temporary folder of its own: a system root with the home folder at
// <root>/Users/<name>, and the folders the file manager names. Engines see it through
// paths(), which a test installs with Platform::ScopedSeam<Platform::Paths>.
class MacHomeBuilder {
public:
    explicit MacHomeBuilder(const QString& userName = QStringLiteral("tester"));

    QString root() const;
    QString home() const;
    // Our own per-user data folder, <home>/Library/Application Support/Orvelune.
    QString dataFolder() const;
    std::shared_ptr<FakePaths> paths() const { return paths_; }

    // Absolute path of a macOS system path ("/Library/Caches") inside the fake root.
    QString system(const QString& absoluteMacPath) const;
    // Absolute path of a path relative to the fake home ("Library/Caches").
    QString inHome(const QString& relativePath) const;

    // Each writes below the fake root when the path begins with "/", else below the home,
    // creating parent folders, and returns the absolute path made.
    QString folder(const QString& path);
    QString file(const QString& path, const QByteArray& contents = {});
    QString fileOfSize(const QString& path, qint64 bytes);
    QString symlink(const QString& path, const QString& target);
    // Sets the modification time of an existing path.
    void touch(const QString& absolutePath, const QDateTime& modified);

private:
    QString resolve(const QString& path) const;

    QTemporaryDir dir_;
    QString userName_;
    std::shared_ptr<FakePaths> paths_;
};
