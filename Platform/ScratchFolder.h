#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Platform::FileSystem
{

// A folder of the program's own below Paths::temporary(), for copies of the user's data and
// for downloads. The temporary folder is shared by every user, so whatever is put there
// must be out of the others' reach: only the owner may enter the folder (0700), only the
// owner may read what is made in it (0600), and it is never a folder or a link that was
// there before, which someone else could have planted. It goes, with the files in it, when
// the object ends.
class ScratchFolder
{
public:
    // Makes the folder, named "Zorbelin-" and random letters, or exactly `name` when one is
    // given. Nothing already at the name is ever used: a folder, a file or a link there
    // fails the call (EEXIST), as does a name that is not one plain component (EINVAL).
    // errno tells why when none is made.
    static std::optional<ScratchFolder> make(const QString& name = {});

    ~ScratchFolder();
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder& operator=(ScratchFolder&& other) noexcept;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }
    // The folder held open: a name made or moved relative to it lands in this folder
    // whatever becomes of its path.
    int descriptor() const { return folder_.get(); }

    // A new file `name` (one component, as the file system spells it), open for writing and
    // readable by its owner alone (0600, whatever the umask). Anything already at the name,
    // a link included, fails the call (EEXIST).
    Descriptor createFile(QByteArrayView name) const;
    // The same, locked (flock) for as long as the descriptor stays open: a file that a run
    // under way is still writing, which removeLeftBehind passes over.
    Descriptor createFileInUse(QByteArrayView name) const;

    // Removes what runs ended by a kill left below the temporary folder: folders of the
    // random "Zorbelin-" naming, owned by this user, that hold nothing but a regular file
    // `fileName` that no open descriptor holds locked. Anything else is left alone.
    static void removeLeftBehind(QByteArrayView fileName);
    // Removes the folders kept (keep()) under names that begin with `namePrefix`, likewise
    // only those of this user that hold nothing but one regular file of this user's.
    static void removeKept(QByteArrayView namePrefix);

    // Leaves the folder and what it holds in place when the object ends, for what the user
    // is to find there afterwards (a downloaded update).
    void keep() { keep_ = true; }

private:
    ScratchFolder(Descriptor parent, Descriptor folder, QByteArray name, QString path);
    // Removes the files in the folder and the folder itself, if it is still the one made.
    void remove();

    Descriptor parent_;
    Descriptor folder_;
    QByteArray name_;
    QString path_;
    bool keep_ = false;
};

} // namespace Platform::FileSystem
