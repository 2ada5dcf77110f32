/*
 * Deletes a tree through a descriptor of its parent folder and the raw bytes of its name, and ties
 * that to the lifetime of a temporary folder.
 */
#include "support/TemporaryFolder.h"

#include "Platform/Descriptor.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeRemoval.h"

#include <QFile>

#include <fcntl.h>

bool removeFolderByBytes(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    const QByteArray name = FileWalk::RawPath::lastComponent(bytes);
    const QByteArray parent = FileWalk::RawPath::parentOf(bytes);
    // Without a real last component there is no entry to remove from a parent.
    if (name.isEmpty() || name == "." || name == ".." || parent.isEmpty())
        return false;
    const Platform::Descriptor folder(
        ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && FileWalk::removeTreeAt(folder.get(), name.constData());
}

TemporaryFolder::TemporaryFolder()
{
    // QTemporaryDir must not remove the folder itself; the destructor does it by bytes.
    dir_.setAutoRemove(false);
}

TemporaryFolder::TemporaryFolder(const QString& pattern)
    : dir_(pattern)
{
    dir_.setAutoRemove(false);
}

TemporaryFolder::~TemporaryFolder()
{
    if (dir_.isValid())
        removeFolderByBytes(dir_.path());
}
