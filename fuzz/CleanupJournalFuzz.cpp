/*
 * The first input byte, modulo three, chooses between a whole journal file, the side file of a
 * cleanup run and the JSON of one entry, and the remaining bytes become that reader's content. The
 * two file cases write into a freshly emptied folder, so nothing carries over from one input to
 * the next. Results are thrown away, since only a crash, a hang or a sanitizer report counts as a
 * finding.
 */
#include "FuzzSupport.h"

#include "Models/CleanupEntry.h"
#include "Services/Core/CleanupInProgress.h"
#include "Services/Core/CleanupJournal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The cleanup journal in the data folder and the side file a run writes while it moves
// things, both of which another program could have placed or cut short.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 3);
    const QString folder = FuzzSupport::freshFolder();
    switch (input.choice) {
    case 0: {
        // An input of no bytes also lands here, because split then returns choice 0, and the
        // journal opens an empty file.
        FuzzSupport::place(folder, QStringLiteral("cleanup-journal.json"), input.content);
        CleanupJournal journal(folder);
        (void)journal.totalReclaimed();
        (void)journal.lastCleanup();
        // A fixed present moment makes the relative labels depend on the input alone, so a finding
        // can be replayed.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        for (const CleanupEntry& entry : journal.entries()) {
            (void)entry.toJson();
            (void)entry.canUndo();
            (void)CleanupJournal::relativeLabel(entry.date, now);
        }
        break;
    }
    case 1: {
        FuzzSupport::place(folder,
            CleanupInProgress::filePrefix()
                + QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
            input.content);
        for (const CleanupInProgress::Left& left : CleanupInProgress::leftIn(folder))
            (void)left.entry.toJson();
        break;
    }
    default: {
        const QJsonDocument document = QJsonDocument::fromJson(input.content);
        // Anything but a JSON object goes in as an array, empty when the text did not parse, so
        // the reader also meets a value of the wrong kind.
        if (const auto entry = CleanupEntry::fromJson(
                document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array())))
            (void)entry->toJson();
        break;
    }
    }
    return 0;
}
