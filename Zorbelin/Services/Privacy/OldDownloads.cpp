/*
 * Builds one cleaning row from the old regular files that lie directly in Downloads. The folder is
 * opened once and held, and both its listing and the facts of its entries are read through that
 * one descriptor. Names starting with a dot, subfolders and links are passed over; what remains
 * adds to the total size, the paths and, up to a limit, the details.
 */
#include "Services/Privacy/OldDownloads.h"

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Privacy/PrivacyMeasure.h"

namespace OldDownloads
{

PrivacyItemPtr item(const QByteArray& home, int days, const QDateTime& now)
{
    const QByteArray folder = FileWalk::RawPath::join(home, "Downloads");
    // A Downloads folder that is a link leads elsewhere, where the Trash would refuse them.
    const std::optional<Platform::HeldFolder> open = PrivacyMeasure::openFolder(folder);
    FileWalk::FolderListing listing;
    if (!open || !listing.read(open->descriptor()))
        return nullptr;

    // The product needs 64 bits: 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
    const qint64 cutOffMs = now.toMSecsSinceEpoch() - qint64(days) * 86'400'000;
    PrivacyItem::Fields fields;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const QByteArrayView name = listing.name(i);
        if (name.startsWith('.'))
            continue;
        const FileWalk::EntryFacts facts = FileWalk::factsAt(open->descriptor(), listing.cName(i));
        if (!facts.readable || !facts.isRegular || facts.modifiedMs >= cutOffMs)
            continue;
        const QByteArray path = FileWalk::RawPath::join(folder, name);
        fields.sizeBytes += facts.logicalSize;
        fields.paths << path;
        // The limit is on the details alone. With 60 old files the row shows 50 details, while its
        // paths and size cover all 60.
        if (fields.details.size() < maxDetails)
            fields.details << std::make_shared<PrivacyDetail>(
                FileWalk::RawPath::display(name.toByteArray()), path, facts.logicalSize, false,
                true);
    }
    if (fields.sizeBytes < 1)
        return nullptr;
    fields.category = PrivacyCategory::downloads;
    fields.name = QStringLiteral("Pobrane - pliki starsze niż ");
    fields.name += QString::number(days);
    fields.name += QStringLiteral(" dni");
    return std::make_shared<PrivacyItem>(std::move(fields));
}

} // namespace OldDownloads
