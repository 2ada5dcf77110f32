/*
 * Checks what becomes of the table of sources once the disk is measured: which sources turn into
 * items, in what order and size, and which are blocked or selected. The tests fill the fixture's
 * home with files of known size and compare items and details with sums worked out from them.
 * Access is varied in two ways, by the fixture's gate and by listing from a process that may not
 * open some folders. OldDownloads is called directly with a fixed time, and the last test goes
 * through the asynchronous list() to check which thread the objects belong to.
 */
#include "Services/Privacy/OldDownloads.h"
#include "Services/Privacy/PrivacyCleaner.h"

#include "PrivacyFixture.h"
#include "support/AsNobody.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <sys/stat.h>

namespace
{

const QString safariName = QStringLiteral("Safari - historia, cookies i dane stron");
const QString historyName = QStringLiteral("Wiadomości / iMessage - historia rozmów");
const QString attachmentsName = QStringLiteral("Wiadomości / iMessage - załączniki");

class PrivacyListTest : public PrivacyFixture
{
protected:
    QStringList detailNames(const PrivacyItemPtr& item)
    {
        QStringList names;
        for (const PrivacyDetailPtr& detail : item->details())
            names << detail->name();
        return names;
    }
};

} // namespace

TEST_F(PrivacyListTest, WithoutAccessOnlyASourceThatShowsNothingIsBlocked)
{
    // A denied gate alone does not block a source; the source also has to show nothing. Slack
    // needs no gate and comes first by its 1400 bytes, while the other three measure 0 and so keep
    // the order of the table.
    gate->state = FakePrivacyGate::State::denied;
    mac.messengerData(QStringLiteral("Slack"), 700);
    QList<PrivacyItemPtr> items = PrivacyCleaner::listBlocking();
    // Slack, then the three sources behind the gate, blocked, in table order.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->category(), PrivacyCategory::slack);
    EXPECT_EQ(items[0]->sizeBytes(), 1400);
    const PrivacyItemPtr safari = items[1];
    EXPECT_EQ(safari->name(), safariName);
    // A blocked item keeps the whole path list of its row, whether or not the places exist, but
    // has no details. It is not selected although its row would select it, so both answers are
    // checked.
    EXPECT_EQ(safari->rawPaths(), PrivacyCleaner::targets().first().paths);
    EXPECT_EQ(safari->rawPaths().size(), 21);
    EXPECT_EQ(safari->sizeBytes(), 0);
    EXPECT_TRUE(safari->details().isEmpty());
    EXPECT_TRUE(safari->blockedByFDA());
    EXPECT_FALSE(safari->selected());
    EXPECT_TRUE(safari->selectedByDefault());
    EXPECT_EQ(items[2]->name(), attachmentsName);
    EXPECT_EQ(items[3]->name(), historyName);
    EXPECT_TRUE(items[3]->blockedByFDA());

    // What the gate lets through is measured, and the source is then not blocked.
    mac.safariData(1000);
    // The gate is still denied, yet five of the 21 places now hold 1000 bytes each, which makes
    // 5000. The item is cut down to those five, in table order, and is selected as its row says.
    items = PrivacyCleaner::listBlocking();
    const PrivacyItemPtr seen = named(items, safariName);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->sizeBytes(), 5000);
    EXPECT_FALSE(seen->blockedByFDA());
    EXPECT_TRUE(seen->selected());
    EXPECT_EQ(seen->paths(),
        (QStringList { mac.inHome(QStringLiteral("Library/Safari/History.db")),
            mac.inHome(QStringLiteral("Library/Safari/History.db-wal")),
            mac.inHome(QStringLiteral("Library/Safari/LocalStorage")),
            mac.inHome(QStringLiteral("Library/Cookies/Cookies.binarycookies")),
            mac.inHome(QStringLiteral("Library/Caches/com.apple.Safari")) }));
    EXPECT_EQ(detailNames(seen),
        (QStringList { QStringLiteral("~/Library/Safari/History.db"),
            QStringLiteral("~/Library/Safari/History.db-wal"),
            QStringLiteral("~/Library/Safari/LocalStorage"),
            QStringLiteral("~/Library/Cookies/Cookies.binarycookies"),
            QStringLiteral("~/Library/Caches/com.apple.Safari") }));
}

TEST_F(PrivacyListTest, WithAccessMissingAndEmptySourcesGiveNoItem)
{
    // A folder without files and a file of 0 bytes both add up to nothing, and with access a
    // source of 0 bytes is dropped, not shown as empty. Teams is the one left.
    mac.folder(QStringLiteral("Library/Application Support/Slack/Cache"));
    mac.file(QStringLiteral("Library/Caches/com.hnc.Discord/empty.db"));
    mac.messengerData(QStringLiteral("Teams"), 10);
    const QList<PrivacyItemPtr> items = PrivacyCleaner::listBlocking();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->category(), PrivacyCategory::teams);
}

TEST_F(PrivacyListTest, SelectionFollowsTheTableAndItsWarnings)
{
    mac.messagesData(100);
    for (const char* messenger : { "Slack", "Signal", "Zoom", "Telegram" })
        mac.messengerData(QString::fromLatin1(messenger), 100);
    struct Case {
        QString name;
        bool selected;
    };
    const Case cases[] = {
        { historyName, false },
        { attachmentsName, false },
        { QStringLiteral("Slack (pliki tymczasowe - bez historii rozmów)"), true },
        { QStringLiteral("Signal (pliki tymczasowe i załączniki)"), false },
        { QStringLiteral("Zoom (pliki tymczasowe i nagrania)"), false },
        { QStringLiteral("Telegram (pliki tymczasowe)"), true },
    };
    const QList<PrivacyItemPtr> items = PrivacyCleaner::listBlocking();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const PrivacyItemPtr item = named(items, c.name);
        ASSERT_TRUE(item);
        // Bytes above 0 rule out a blocked source, which would be unselected for another reason;
        // what remains is the row's own default.
        EXPECT_GT(item->sizeBytes(), 0);
        EXPECT_EQ(item->selected(), c.selected);
    }
    EXPECT_TRUE(named(items, historyName)->dangerWarning());
}

TEST_F(PrivacyListTest, NestedSourcesCountEachByteOnceAndKeepTableOrderWhenEqual)
{
    // The user's crash reports lie inside the logs folder: they count for their own source.
    mac.crashReport(QStringLiteral("Finder-2024-01-01.ips"), false, 3000);
    mac.crashReport(QStringLiteral("kernel-2024-01-02.panic"), true, 500);
    mac.fileOfSize(QStringLiteral("Library/Logs/Mail/imap.log"), 2000);
    mac.fileOfSize(QStringLiteral("Library/Logs/install.log"), 1000);
    // Spotlight's file is written before QuickLook's, yet QuickLook must come first: these two and
    // the crash reports all total 3500, and equal sizes keep the table's order.
    mac.fileOfSize(QStringLiteral("Library/Metadata/CoreSpotlight/index"), 3500);
    mac.fileOfSize(QStringLiteral("Library/Caches/com.apple.QuickLookDaemon/t"), 3500);
    const QList<PrivacyItemPtr> items = PrivacyCleaner::listBlocking();
    QStringList names;
    QList<qint64> sizes;
    for (const PrivacyItemPtr& item : items) {
        names << item->name();
        sizes << item->sizeBytes();
    }
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Raporty awarii"),
            QStringLiteral("QuickLook (miniatury podglądu plików - odtwarzane na żądanie)"),
            QStringLiteral("Spotlight (indeks wyszukiwania macOS - bezpieczny do usunięcia)"),
            QStringLiteral("Dzienniki diagnostyczne") }));
    // Crash reports are 3000 from the home and 500 from the system folder. The logs folder holds
    // 2000 + 1000 + 3000 bytes on disk, but the last 3000 lie in DiagnosticReports and are left to
    // that source, so 3000 remain.
    EXPECT_EQ(sizes, (QList<qint64> { 3500, 3500, 3500, 3000 }));
    // A place outside the home keeps its whole path as its name.
    EXPECT_EQ(detailNames(items[0]),
        (QStringList { QStringLiteral("~/Library/Logs/DiagnosticReports"),
            mac.system(QStringLiteral("/Library/Logs/DiagnosticReports")) }));
    EXPECT_EQ(detailNames(items[3]), QStringList { QStringLiteral("~/Library/Logs") });
}

TEST_F(PrivacyListTest, APartlyUnreadableFolderIsMeasuredAndMarked)
{
    const QString caches = QStringLiteral("Library/Caches/com.apple.QuickLookDaemon");
    mac.fileOfSize(caches + QStringLiteral("/index.sqlite"), 1200);
    mac.fileOfSize(caches + QStringLiteral("/private/thumb"), 800);
    // Only the unreadable part: nothing measured, so the source is blocked.
    mac.fileOfSize(QStringLiteral("Library/Metadata/CoreSpotlight/private/index"), 800);
    // The way to the folders is opened first and the private ones are closed after it, so that the
    // closing has the last word. The child may then enter the cache folder but not the private one
    // in it.
    AsNobody::openPathForOthers(mac.inHome(caches + QStringLiteral("/index.sqlite")));
    AsNobody::openPathForOthers(mac.inHome(QStringLiteral("Library/Metadata/CoreSpotlight")));
    for (const QString& folder : { caches + QStringLiteral("/private"),
             QStringLiteral("Library/Metadata/CoreSpotlight/private") })
        ::chmod(raw(mac.inHome(folder)).constData(), 0700);

    // The items live in the child process, so they come back as text, one line each: name, bytes,
    // blocked and selected, with the details indented below.
    const auto output = AsNobody::run([] {
        QByteArray text;
        for (const PrivacyItemPtr& item : PrivacyCleaner::listBlocking()) {
            text += item->name().toUtf8() + '|' + QByteArray::number(item->sizeBytes()) + '|'
                + QByteArray::number(item->blockedByFDA()) + '|'
                + QByteArray::number(item->selected()) + '\n';
            for (const PrivacyDetailPtr& detail : item->details())
                text += "  " + detail->name().toUtf8() + '|'
                    + QByteArray::number(detail->sizeBytes()) + '|'
                    + QByteArray::number(detail->blocked()) + '|'
                    + QByteArray::number(detail->selected()) + '\n';
        }
        return text;
    });
    // Of QuickLook's 2000 bytes the readable 1200 count and the item stays selected; the
    // unreadable part is a second detail of 0 bytes, blocked and unselected. Spotlight has nothing
    // readable, so there the item itself is blocked.
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(QString::fromUtf8(*output),
        QStringLiteral(
            "QuickLook (miniatury podglądu plików - odtwarzane na żądanie)|1200|0|1\n"
            "  ~/Library/Caches/com.apple.QuickLookDaemon|1200|0|1\n"
            "  ~/Library/Caches/com.apple.QuickLookDaemon - zablokowane przez macOS|0|1|0\n"
            "Spotlight (indeks wyszukiwania macOS - bezpieczny do usunięcia)|0|1|0\n"
            "  ~/Library/Metadata/CoreSpotlight - zablokowane przez macOS|0|1|0\n"));
}

TEST_F(PrivacyListTest, OldDownloadsAreTopLevelFilesOlderThanTheCutOff)
{
    // A fixed clock makes the cut-off exact to the millisecond. A file has to be strictly earlier
    // to be old, so the one dated at the cut-off is not.
    const QDateTime now
        = QDateTime::fromString(QStringLiteral("2024-06-01T12:00:00Z"), Qt::ISODate);
    const QDateTime cutOff = now.addSecs(-30 * 86'400);
    const QByteArray home = raw(mac.home());
    mac.touch(mac.fileOfSize(QStringLiteral("Downloads/at-the-cut-off.dmg"), 70), cutOff);
    mac.touch(mac.fileOfSize(QStringLiteral("Downloads/new.pdf"), 70), now);
    mac.touch(mac.fileOfSize(QStringLiteral("Downloads/.hidden-old"), 70), cutOff.addDays(-1));
    mac.touch(
        mac.fileOfSize(QStringLiteral("Downloads/Old folder/inside.zip"), 70), cutOff.addDays(-1));
    // Dated after its file is written, because making an entry in a folder renews the folder's own
    // time. Folder and file are then both old enough, and neither is a file at the top level.
    mac.touch(mac.inHome(QStringLiteral("Downloads/Old folder")), cutOff.addDays(-1));
    mac.touch(mac.symlink(QStringLiteral("Downloads/link"),
                  mac.inHome(QStringLiteral("Downloads/new.pdf"))),
        cutOff.addDays(-1));
    EXPECT_FALSE(OldDownloads::item(home, 30, now));

    // Old but empty: with 0 bytes in total there is no item. Once other old files exist it does
    // belong to the item, which gives 60 + 1 = 61 paths below.
    mac.touch(mac.file(QStringLiteral("Downloads/empty-old.txt")), cutOff.addDays(-2));
    EXPECT_FALSE(OldDownloads::item(home, 30, now)) << "only empty old files";

    // Sizes run from 10 to 69 bytes and times from 1 to 60 milliseconds before the cut-off, so
    // old-0.bin, just 1 ms too old, tests the edge. The sum is 600 + 1770 = 2370.
    for (int i = 0; i < 60; ++i)
        mac.touch(mac.fileOfSize(QStringLiteral("Downloads/old-%1.bin").arg(i), 10 + i),
            cutOff.addMSecs(-1 - i));
    const PrivacyItemPtr item = OldDownloads::item(home, 30, now);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->category(), PrivacyCategory::downloads);
    EXPECT_EQ(item->name(), QStringLiteral("Pobrane - pliki starsze niż 30 dni"));
    EXPECT_EQ(item->rawPaths().size(), 61);
    EXPECT_EQ(item->sizeBytes(), 60 * 10 + (59 * 60) / 2);
    // Only the details are capped, at 50; the paths and the size cover all 61 files, so the item
    // stands for more than its details show.
    ASSERT_EQ(item->details().size(), 50);
    EXPECT_FALSE(item->selected());
    EXPECT_FALSE(item->selectedByDefault());
    EXPECT_FALSE(item->blockedByFDA());
    for (const PrivacyDetailPtr& detail : item->details()) {
        EXPECT_FALSE(detail->name().contains(u'/'));
        EXPECT_EQ(detail->path(), mac.inHome(QStringLiteral("Downloads/")) + detail->name());
        EXPECT_TRUE(detail->selected());
    }
    EXPECT_FALSE(
        item->paths().contains(mac.inHome(QStringLiteral("Downloads/at-the-cut-off.dmg"))));
}

TEST_F(PrivacyListTest, TheListingSortsLargestFirstAndHandsItemsToTheMainThread)
{
    mac.messengerData(QStringLiteral("Slack"), 100);
    mac.messengerData(QStringLiteral("WhatsApp"), 5000);
    mac.download(QStringLiteral("old.dmg"), 900, 45);
    // Two listings at once (the screen and smart care) each make their own objects.
    QFuture<QList<PrivacyItemPtr>> other = PrivacyCleaner::list();
    // result() blocks this thread, so the hand-over cannot wait for an event here. Qt lets a
    // thread push away only objects that live in it, so the thread that makes the items must move
    // them, details included, before it gives them out.
    const QList<PrivacyItemPtr> items = PrivacyCleaner::list().result();
    const QList<PrivacyItemPtr> otherItems = other.result();
    ASSERT_EQ(items.size(), 3);
    ASSERT_EQ(otherItems.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(items[i], otherItems[i]);
        EXPECT_NE(items[i]->id(), otherItems[i]->id());
        EXPECT_EQ(items[i]->sizeBytes(), otherItems[i]->sizeBytes());
    }
    EXPECT_EQ(items[0]->category(), PrivacyCategory::whatsapp);
    EXPECT_EQ(items[1]->category(), PrivacyCategory::downloads);
    EXPECT_EQ(items[2]->category(), PrivacyCategory::slack);
    for (const PrivacyItemPtr& item : items) {
        EXPECT_EQ(item->thread(), QCoreApplication::instance()->thread());
        for (const PrivacyDetailPtr& detail : item->details())
            EXPECT_EQ(detail->thread(), QCoreApplication::instance()->thread());
    }
    // A detail's selection is its own: the item hears nothing of it.
    QSignalSpy itemSpy(items[0].get(), &PrivacyItem::selectedChanged);
    QSignalSpy detailSpy(items[0]->details()[0].get(), &PrivacyDetail::selectedChanged);
    // The detail starts out selected, so this is a real change and its spy hears one signal.
    items[0]->details()[0]->setSelected(false);
    EXPECT_EQ(detailSpy.count(), 1);
    EXPECT_EQ(itemSpy.count(), 0);
}
