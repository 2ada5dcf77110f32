/*
 * Checks the notifications about the state of the Mac: low disk space, a large Trash and a
 * reminder to clean up. The fixture puts fake paths, volumes and a fake notification centre in
 * place of the real ones, a test sets up disk, Trash and settings, and run() then performs one
 * pass. What a pass did is read from the requests held by the fake centre and from the log lines
 * written since the pass began. Passes in one test influence each other through the settings,
 * which hold the switches, the last-sent dates and the first-run date. Time moves only through the
 * fake clock.
 */
#include "Services/Updates/PowiadomieniaStanu.h"

#include "Foundation/ByteCountText.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "support/FakeClock.h"
#include "support/FakeNotifications.h"
#include "support/FakeVolumes.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"
#include "support/ScopedTestSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

using Platform::ScopedSeam;
using PowiadomieniaStanu::Rodzaj;

namespace
{

// The cast comes before the shift, so the arithmetic is 64-bit: 15 * gib is 16,106,127,360 bytes,
// too large for a 32-bit int.
constexpr qint64 gib = qint64(1) << 30;

// The zone is named rather than taken from the machine, so the calendar-day tests cross the same
// clock change wherever they run.
QDateTime warsaw(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Warsaw"));
}

class PowiadomieniaStanuTest : public ::testing::Test
{
protected:
    PowiadomieniaStanuTest()
    {
        // The starting state makes neither the space nor the Trash notification due: 400 of 500
        // GiB are free and the Trash exists but is empty. A test then changes just the condition
        // it is about.
        setSpace(400 * gib, 500 * gib);
        mac.folder(QStringLiteral(".Trash"));
    }

    void setSpace(qint64 free, qint64 total)
    {
        // The capacity is filed under the Data volume's path inside the temporary system root.
        // Calling this again replaces the earlier figures, which is how a test overrides the
        // constructor's.
        volumes->capacities[mac.system(QStringLiteral("/System/Volumes/Data"))]
            = Platform::VolumeCapacity { total, free, std::nullopt };
    }

    // One run, and the deliveries it started, to their ends.
    void run(CleanupJournal* journal = nullptr)
    {
        // The log is shared and keeps growing, so its length before the pass marks where
        // runLines() starts reading.
        logStart = loggedLines(AppLogger::shared()).size();
        PowiadomieniaStanu::sprawdz(journal, clock).waitForFinished();
        // Waiting for the future covers the pass itself, while the deliveries it started still sit
        // in the event queue. Eight rounds leave room for a step that posts a further one.
        for (int hop = 0; hop < 8; ++hop)
            QCoreApplication::sendPostedEvents();
    }
    QStringList runLines()
    {
        QStringList lines = loggedLines(AppLogger::shared()).mid(logStart);
        lines.removeIf([](const QString& line) { return !line.contains(u"[powiadomienia]"); });
        // Cuts the level and the category: "[INFO] [powiadomienia] text" splits at "] " into
        // "[INFO", "[powiadomienia" and "text", and the section from index 2 to the end keeps the
        // text, even if it contains the separator again.
        for (QString& line : lines)
            line = line.section(QStringLiteral("] "), 2);
        return lines;
    }
    QStringList sentIdentifiers() const
    {
        QStringList identifiers;
        for (const auto& request : centre->added)
            identifiers << request.identifier;
        return identifiers;
    }
    // Size, count and module are fixed because the reminder tests vary just the date and whether
    // the cleanup was undone.
    CleanupEntry cleanup(const QDateTime& date, bool undone = false) const
    {
        CleanupEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = date;
        entry.module = QStringLiteral("junk");
        entry.bytes = 1000;
        entry.count = 1;
        entry.undone = undone;
        return entry;
    }
    // With space and Trash switched off, a request found at the centre can only be the cleanup
    // reminder.
    void onlyCleanupReminder()
    {
        settings->setValue(PowiadomieniaStanu::switchKey(Rodzaj::miejsce), false);
        settings->setValue(PowiadomieniaStanu::switchKey(Rodzaj::kosz), false);
    }

    MacHomeBuilder mac;
    ScopedTestSettings settings;
    // 2 April 2026 lies four days after the clocks went forward in Warsaw, on 29 March.
    FakeClock clock { warsaw(2026, 4, 2, 12, 0) };
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::shared_ptr<FakeNotifications> centre = std::make_shared<FakeNotifications>();
    // The seams are declared after mac, volumes and centre because their initialisers read those
    // members. Members are destroyed in reverse order, so the seams also end before the objects
    // they stand in front of.
    ScopedSeam<Platform::Paths> pathSeam { mac.paths() };
    ScopedSeam<Platform::Volumes> volumeSeam { volumes };
    ScopedSeam<Platform::Notifications> centreSeam { centre };
    qsizetype logStart = 0;
};

} // namespace

// Identifiers and setting keys are spelled out in full here, because a changed key would leave a
// value saved under the old one unread.
TEST(PowiadomieniaStanuKinds, EachKindHasItsIdentifierAndNoOtherTextIsAKind)
{
    EXPECT_EQ(
        PowiadomieniaStanu::identifier(Rodzaj::miejsce), QStringLiteral("orvelune.stan.miejsce"));
    EXPECT_EQ(
        PowiadomieniaStanu::identifier(Rodzaj::porzadki), QStringLiteral("orvelune.stan.porzadki"));
    EXPECT_EQ(
        PowiadomieniaStanu::fromIdentifier(QStringLiteral("orvelune.stan.kosz")), Rodzaj::kosz);
    // These near misses require a whole, case-sensitive match: a bare kind, the prefix alone, a
    // capital letter, another identifier and one extra leading character. The last would pass if
    // the text were merely searched for the identifier.
    for (const char* other : { "kosz", "orvelune.stan.", "orvelune.stan.Kosz", "orvelune.update",
             "xorvelune.stan.kosz" })
        EXPECT_EQ(PowiadomieniaStanu::fromIdentifier(QString::fromUtf8(other)), std::nullopt)
            << other;
    EXPECT_EQ(PowiadomieniaStanu::switchKey(Rodzaj::kosz),
        QStringLiteral("orvelune.powiadomienia.kosz.wlaczone"));
    EXPECT_EQ(PowiadomieniaStanu::lastSentKey(Rodzaj::miejsce),
        QStringLiteral("orvelune.powiadomienia.miejsce.ostatnie"));
}

TEST(PowiadomieniaStanuKinds, SpaceAndTrashLimitsFollowTheirEdges)
{
    // The limit grows with the disk: 15 GiB free is enough on 100 GiB, yet 180 GiB is low on 2000
    // GiB while 200 GiB is not. With a total of 0 no share can be worked out, and the 15 GiB edge
    // still decides.
    const struct {
        qint64 free;
        qint64 total;
        bool low;
    } spaces[] = {
        { 15 * gib, 100 * gib, false },
        { 15 * gib - 1, 100 * gib, true },
        { 180 * gib, 2000 * gib, true },
        { 200 * gib, 2000 * gib, false },
        { 20 * gib, 0, false },
        { 15 * gib - 1, 0, true },
    };
    // The argument takes total, used and free in that order. In the rows with a total of 0 the
    // used figure comes out negative, so the answer there cannot rest on it.
    for (const auto& space : spaces)
        EXPECT_EQ(
            PowiadomieniaStanu::maloMiejsca({ space.total, space.total - space.free, space.free }),
            space.low)
            << space.free << " of " << space.total;
    // The Trash limit is exclusive: exactly 5 GiB is not yet large, one byte more is.
    EXPECT_FALSE(PowiadomieniaStanu::duzyKosz(5 * gib));
    EXPECT_TRUE(PowiadomieniaStanu::duzyKosz(5 * gib + 1));
}

TEST_F(PowiadomieniaStanuTest, TheTrashCountsTheBlocksOfItsFilesPackagesIncludedAndNoLinkTarget)
{
    const QString big = mac.trashItem(QStringLiteral("film.mov"), 300'000);
    const QString inPackage
        = mac.trashItem(QStringLiteral("Stara.app/Contents/MacOS/Stara"), 70'000);
    // fromLatin1 turns the byte E9 into é, so this name has a letter outside ASCII and its file
    // must be counted as well.
    const QString nonUtf8 = mac.trashItem(QString::fromLatin1("nazwa-\xe9"), 9'000);
    // A link to a large file outside adds nothing: the walk never follows it.
    const QString outside = mac.fileOfSize(QStringLiteral("Documents/duzy.bin"), 2'000'000);
    mac.symlink(QStringLiteral(".Trash/link"), outside);
    // The expected size is the space allocated, not the file length. st_blocks counts units of 512
    // bytes, so a 300,000-byte file on 4096-byte blocks normally takes 74 of them, 592 units or
    // 303,104 bytes.
    qint64 expected = 0;
    for (const QString& file : { big, inPackage, nonUtf8 }) {
        struct stat info;
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        expected += qint64(info.st_blocks) * 512;
    }
    EXPECT_GT(expected, 0);
    EXPECT_EQ(PowiadomieniaStanu::rozmiarKosza(), expected);

    QDir(mac.inHome(QStringLiteral(".Trash"))).removeRecursively();
    EXPECT_EQ(PowiadomieniaStanu::rozmiarKosza(), 0) << "a missing Trash counts nothing";
}

TEST_F(PowiadomieniaStanuTest, ARunSendsWhatIsDueAndRemembersWhatTheCentreTook)
{
    // One byte under the limit makes the space notification due and 20 days since the first run
    // make the reminder due, while 5000 bytes in the Trash stay far below its limit.
    setSpace(15 * gib - 1, 100 * gib);
    mac.trashItem(QStringLiteral("maly.txt"), 5000);
    settings->setValue(PowiadomieniaStanu::firstRunKey, clock.now().addDays(-20));
    run();
    EXPECT_EQ(sentIdentifiers(),
        (QStringList {
            QStringLiteral("orvelune.stan.miejsce"), QStringLiteral("orvelune.stan.porzadki") }));
    const Platform::NotificationRequest& space = centre->added.first();
    EXPECT_EQ(space.title, QStringLiteral("Na Macu kończy się miejsce"));
    EXPECT_EQ(space.category, QStringLiteral("orvelune.stan.miejsce"));
    EXPECT_EQ(space.userInfo,
        (QVariantMap { { QStringLiteral("rodzaj"), QStringLiteral("orvelune.stan.miejsce") } }));
    // Nothing was ever cleaned: the days count from the first run and say so.
    EXPECT_EQ(centre->added.last().body,
        QStringLiteral("Od pierwszego uruchomienia Zorbelin minęło 20 dni, a Mac nie był jeszcze "
                       "sprzątany. Zajmie to minutę."));
    // The date is stored per kind and taken from the run's clock. The Trash sent nothing, so it
    // has no date that could hold back a later notice.
    EXPECT_EQ(
        settings->value(PowiadomieniaStanu::lastSentKey(Rodzaj::miejsce)), QVariant(clock.now()));
    EXPECT_FALSE(settings->contains(PowiadomieniaStanu::lastSentKey(Rodzaj::kosz)));
    const QStringList lines = runLines();
    EXPECT_EQ(lines.first(), QStringLiteral("sprawdzam stan Maca"));
    // The size in the line is computed by the same functions as in the run, since the allocated
    // size depends on the volume's blocks.
    EXPECT_TRUE(lines.contains(QStringLiteral("kosz: w porządku (%1), nie wysyłam")
                                   .arg(OV3::Format::fileSize(PowiadomieniaStanu::rozmiarKosza()))))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("powiadomienie o porządkach (20 dni) wysłane")));

    // 23 hours later the space stays silent; at 24 it may speak again.
    centre->added.clear();
    clock.advance(std::chrono::hours(23));
    run();
    EXPECT_TRUE(runLines().contains(
        QStringLiteral("miejsce: pominięte, ostatnie powiadomienie było za niedawno")));
    EXPECT_FALSE(sentIdentifiers().contains(QStringLiteral("orvelune.stan.miejsce")));
    // The silent run stored no new date for the space, so 23 + 1 hours still count from the first
    // notice. Exactly 24 hours is enough.
    clock.advance(std::chrono::hours(1));
    run();
    EXPECT_TRUE(sentIdentifiers().contains(QStringLiteral("orvelune.stan.miejsce")));
}

TEST_F(PowiadomieniaStanuTest, ASwitchedOffKindIsSkippedAndARefusalStoresNothing)
{
    // Space is due and the other two kinds are switched off, so the single prompt and the refusal
    // belong to the space notification.
    setSpace(1 * gib, 100 * gib);
    settings->setValue(PowiadomieniaStanu::switchKey(Rodzaj::kosz), false);
    settings->setValue(PowiadomieniaStanu::switchKey(Rodzaj::porzadki), false);
    centre->status = Platform::Notifications::Authorization::notDetermined;
    centre->userAllows = false;
    run();
    EXPECT_EQ(centre->prompts, 1);
    EXPECT_TRUE(centre->added.isEmpty());
    EXPECT_FALSE(settings->contains(PowiadomieniaStanu::lastSentKey(Rodzaj::miejsce)));
    const QStringList lines = runLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("kosz: wyłączone w Ustawieniach, pomijam")));
    EXPECT_TRUE(lines.contains(QStringLiteral("porzadki: wyłączone w Ustawieniach, pomijam")));
    EXPECT_TRUE(lines.contains(QStringLiteral("powiadomienia: użytkownik odmówił")));

    // The next run finds the refusal and asks no more.
    run();
    // The line about the earlier refusal shows that the second run got as far as the centre. A
    // date stored after the first refusal would have stopped it sooner, with the line about a too
    // recent notification.
    EXPECT_EQ(centre->prompts, 1);
    EXPECT_TRUE(runLines().contains(
        QStringLiteral("powiadomienia: użytkownik wcześniej odmówił, nie wysyłam")));
}

// Days are calendar days in the user's zone; the spring change of the clocks lies between.
TEST_F(PowiadomieniaStanuTest, TheReminderCountsCalendarDaysAcrossTheClockChange)
{
    onlyCleanupReminder();
    // The clock change takes an hour from both spans. The first lasts 13 days 22 h 50 min and
    // counts as 13 days; the second lasts 12 days 23 h 40 min but crosses 14 midnights and counts
    // as 14. Dividing elapsed hours by 24 would give 12 there and send no reminder.
    const struct {
        QDateTime cleanup;
        QDateTime now;
        bool reminds;
    } cases[] = {
        // 13 calendar days, more than 13 × 24 hours.
        { warsaw(2026, 3, 20, 0, 5), warsaw(2026, 4, 2, 23, 55), false },
        // 14 calendar days, fewer than 14 × 24 hours.
        { warsaw(2026, 3, 20, 23, 30), warsaw(2026, 4, 3, 0, 10), true },
    };
    for (const auto& sample : cases) {
        // The journal folder differs per case, Journal-0 and Journal-1, so cleanups from the first
        // case are not found in the second.
        CleanupJournal journal(mac.folder(QStringLiteral("Journal-%1").arg(sample.reminds)));
        journal.append(cleanup(sample.cleanup));
        // A newer undone cleanup does not count.
        journal.append(cleanup(sample.now.addDays(-1), true));
        FakeClock at(sample.now);
        centre->added.clear();
        // run() would use the fixture's clock, so the pass is started here directly with the clock
        // of the case.
        PowiadomieniaStanu::sprawdz(&journal, at).waitForFinished();
        for (int hop = 0; hop < 8; ++hop)
            QCoreApplication::sendPostedEvents();
        EXPECT_EQ(
            sentIdentifiers().contains(QStringLiteral("orvelune.stan.porzadki")), sample.reminds)
            << sample.cleanup.toString(Qt::ISODate).toStdString();
        if (sample.reminds) {
            EXPECT_EQ(centre->added.last().body,
                QStringLiteral("Ostatnie sprzątanie było 14 dni temu. Zajmie to minutę."));
        }
    }
}

TEST_F(PowiadomieniaStanuTest, WithoutACleanupTheRemindersCountFromTheFirstRun)
{
    onlyCleanupReminder();
    // With no first-run date stored, this run stores its own and counts from it, which gives 0
    // days.
    run();
    const QVariant firstRun = *settings->value(PowiadomieniaStanu::firstRunKey);
    EXPECT_EQ(firstRun, QVariant(clock.now()));
    EXPECT_TRUE(runLines().contains(
        QStringLiteral("porządki: ostatnie 0 dni temu, jeszcze nie przypominam")));

    // No clock change falls between 2 and 16 April, so 24 * 14 hours are exactly 14 calendar days,
    // the first count that reminds.
    clock.advance(std::chrono::hours(24 * 14));
    run();
    EXPECT_EQ(sentIdentifiers(), QStringList { QStringLiteral("orvelune.stan.porzadki") });
    EXPECT_EQ(*settings->value(PowiadomieniaStanu::firstRunKey), firstRun) << "written once";

    // A value that is not a date is no first run: it is replaced by this run's date.
    settings->setValue(PowiadomieniaStanu::firstRunKey, QStringLiteral("2026-01-01"));
    // The last-sent date is removed so that the 24-hour pause cannot explain the silence below. It
    // has to come from the count starting again at 0 days.
    settings->remove(PowiadomieniaStanu::lastSentKey(Rodzaj::porzadki));
    centre->added.clear();
    run();
    EXPECT_TRUE(centre->added.isEmpty());
    EXPECT_EQ(settings->value(PowiadomieniaStanu::firstRunKey), QVariant(clock.now()));
}
