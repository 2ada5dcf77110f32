#pragma once

#include <QString>
#include <QTemporaryDir>

// Removes the folder at `path` with everything below it, by the bytes of each name: names
// that are not valid UTF-8 go as well (QDir::removeRecursively decodes them and misses
// them), and a link is removed as a link, never followed. True when nothing is left.
bool removeFolderByBytes(const QString& path);

// A temporary folder made as QTemporaryDir makes it (from a template ending in XXXXXX) and
// removed when it ends by removeFolderByBytes, so the odd names a test makes in it go too.
class TemporaryFolder
{
public:
    // A folder where QTemporaryDir would make it: below QDir::tempPath().
    TemporaryFolder();
    explicit TemporaryFolder(const QString& pattern);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
