#include "PayloadLinks.h"

#include "Platform/Descriptor.h"
#include "Platform/FolderListing.h"

#include <QList>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// As the system follows links in one path, at most.
constexpr int kLinksFollowed = 40;
// Deeper than any bundle; a tree beyond it is not one the build made.
constexpr int kDepth = 128;

using Components = QList<QByteArray>;

QByteArray joined(const Components& components)
{
    return components.join('/');
}

std::optional<QByteArray> targetOf(int folder, const char* name)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(folder, name, target.data(), std::size_t(target.size()));
    if (length < 0 || length >= target.size())
        return std::nullopt;
    target.truncate(length);
    return target;
}

// Resolves the target of a link that lies in the folder `at` (components below the
// bundle), each step inside the bundle; false as soon as a step leaves it.
bool resolvesInside(int bundle, Components at, const QByteArray& target)
{
    Components pending = target.split('/');
    if (target.startsWith('/'))
        return false;
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (at.isEmpty())
                return false;
            at.removeLast();
            continue;
        }
        at.append(part);
        // Every component before this one is a folder or missing, never a link: the
        // relative path cannot be led elsewhere.
        const QByteArray relative = joined(at);
        struct stat facts {
        };
        if (::fstatat(bundle, relative.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISLNK(facts.st_mode))
            continue;
        const auto next = targetOf(bundle, relative.constData());
        if (!next || next->startsWith('/') || ++links > kLinksFollowed)
            return false;
        at.removeLast();
        pending = next->split('/') + pending;
    }
    return true;
}

bool folderStaysInside(int bundle, int folder, const Components& at)
{
    if (at.size() > kDepth)
        return false;
    Platform::FileSystem::FolderListing listing;
    if (!listing.read(folder))
        return false;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const char* name = listing.cName(i);
        struct stat facts {
        };
        if (::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISDIR(facts.st_mode)) {
            const Platform::Descriptor child = Platform::FileSystem::openChild(folder, name);
            if (!child || !folderStaysInside(bundle, child.get(), at + Components { name }))
                return false;
        } else if (S_ISLNK(facts.st_mode)) {
            const auto target = targetOf(folder, name);
            if (!target || !resolvesInside(bundle, at, *target))
                return false;
        }
    }
    return true;
}

} // namespace

bool payloadLinksStayInside(const QByteArray& bundlePath)
{
    const Platform::Descriptor bundle
        = Platform::FileSystem::openFolder(bundlePath, Platform::FileSystem::RootLink::refuse);
    return bundle && folderStaysInside(bundle.get(), bundle.get(), {});
}
