/*
 * Keeps the extra folders of the duplicate scan in the settings as a list of bookmarks and turns
 * them back into paths. Picking appends one bookmark, saving replaces the whole list, and loading
 * resolves each entry and repairs the list on the way. The list is read through storedBookmarks
 * and written through store, so the two must agree on its shape.
 */
#include "Services/Duplicates/DupScanScope.h"

#include "Platform/Bookmarks.h"
#include "Platform/FileDialogs.h"
#include "Platform/Settings.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

namespace DupScanScope
{

namespace
{

// The stored list; none when nothing is stored, or it is not a list of byte arrays. The
// settings file writes a list of one as that one value, so a lone byte array is a list too.
std::optional<QList<QByteArray>> storedBookmarks()
{
    const auto value = Platform::settings().value(extraFolderBookmarksKey);
    if (value && value->typeId() == QMetaType::QByteArray)
        return QList<QByteArray> { value->toByteArray() };
    if (!value || value->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<QByteArray> bookmarks;
    for (const QVariant& item : value->toList()) {
        // One item of another type voids the whole list, so callers get either every bookmark or
        // none.
        if (item.typeId() != QMetaType::QByteArray)
            return std::nullopt;
        bookmarks.append(item.toByteArray());
    }
    return bookmarks;
}

void store(const QList<QByteArray>& bookmarks)
{
    QVariantList list;
    for (const QByteArray& bookmark : bookmarks)
        list.append(bookmark);
    Platform::settings().setValue(extraFolderBookmarksKey, list);
}

void appendBookmark(const QString& folder)
{
    const auto bookmark = Platform::bookmarks().make(folder);
    // Without a bookmark the stored list stays as it was, though pickFolder still returns the
    // folder.
    if (!bookmark)
        return;
    QList<QByteArray> bookmarks = storedBookmarks().value_or(QList<QByteArray> {});
    bookmarks.append(*bookmark);
    store(bookmarks);
}

} // namespace

std::optional<QString> pickFolder()
{
    Platform::OpenPanelRequest request;
    request.message = QStringLiteral(
        "Wybierz dodatkowy folder do skanu duplikatów (np. na zewnętrznym dysku).");
    request.prompt = QStringLiteral("Dodaj");
    request.chooseFiles = false;
    request.chooseFolders = true;
    request.allowsMultipleSelection = false;
    request.canCreateFolders = false;
    const auto chosen = Platform::fileDialogs().open(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString folder = chosen->first();
    appendBookmark(folder);
    return folder;
}

bool loadScanHome()
{
    return Platform::settings().boolValue(scanHomeKey, true);
}

QStringList loadFolders()
{
    const auto stored = storedBookmarks();
    // Leaves before any store, so a value that is not a list of bookmarks stays as it stands.
    if (!stored)
        return {};
    Platform::Bookmarks& bookmarks = Platform::bookmarks();
    QStringList folders;
    QList<QByteArray> kept;
    bool rewrite = false;
    // With A, B and C stored, B no longer resolving and C stale, the result is the paths of A and
    // C, and the list is rewritten as A and a new bookmark for C.
    for (const QByteArray& bookmark : *stored) {
        const auto resolved = bookmarks.resolve(bookmark);
        if (!resolved) {
            rewrite = true;
            continue;
        }
        folders.append(resolved->path);
        if (!resolved->stale) {
            kept.append(bookmark);
            continue;
        }
        const auto fresh = bookmarks.make(resolved->path);
        // The old bookmark did resolve, so it is kept when no new one can be made; that alone
        // calls for no rewrite.
        kept.append(fresh.value_or(bookmark));
        rewrite = rewrite || fresh.has_value();
    }
    if (rewrite)
        store(kept);
    return folders;
}

void saveFolders(const QStringList& folders)
{
    QList<QByteArray> bookmarks;
    for (const QString& folder : folders)
        if (const auto bookmark = Platform::bookmarks().make(folder))
            bookmarks.append(*bookmark);
    store(bookmarks);
}

} // namespace DupScanScope
