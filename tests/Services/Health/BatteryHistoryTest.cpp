#include "Services/Health/BatteryHistory.h"
#include "Services/Health/BatteryHistoryFile.h"

#include "Foundation/ReferenceDate.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"
#include "support/UnwrittenFifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class BatteryHistoryTest : public testing::Test
{
protected:
    // Seconds since the reference date of a moment `ago` seconds before the clock's now.
    double secondsAgo(double ago) const { return referenceSecondsOf(clock.now()) - ago; }

    QString path() const
    {
        return folder.filePath(QStringLiteral("Orvelune/battery-history.json"));
    }

    void writeFile(const QByteArray& json) const { TestFiles::write(path(), json); }

    QList<BatteryPoint> load() const { return BatteryHistory(path(), clock).punkty(); }

    // Samples `after` seconds after a start a day ago.
    BatteryHistory historyOf(std::initializer_list<std::pair<double, bool>> samples) const
    {
        QJsonArray array;
        for (const auto& [after, onPower] : samples)
            array.append(
                BatteryPoint { *dateFromReferenceSeconds(secondsAgo(86'400) + after), 50, onPower }
                    .toJson());
        writeFile(QJsonDocument(array).toJson());
        return BatteryHistory(path(), clock);
    }

    // On-battery samples every `step` seconds from `from` through `to`, seconds from now.
    static QList<std::pair<double, bool>> run(double from, double to, double step, bool onPower)
    {
        QList<std::pair<double, bool>> samples;
        for (double at = from; at <= to; at += step)
            samples.append({ at, onPower });
        return samples;
    }

    // Samples so many seconds from now (negative: earlier), in this file order.
    BatteryHistory historyAround(const QList<std::pair<double, bool>>& samples) const
    {
        QJsonArray array;
        for (const auto& [at, onPower] : samples)
            array.append(
                BatteryPoint { *dateFromReferenceSeconds(secondsAgo(-at)), 50, onPower }.toJson());
        writeFile(QJsonDocument(array).toJson());
        return BatteryHistory(path(), clock);
    }

    QTemporaryDir folder;
    FakeClock clock;
};

TEST_F(BatteryHistoryTest, WithoutAFileThereIsNothingAndTheFolderIsMade)
{
    BatteryHistory history(path(), clock);
    EXPECT_TRUE(history.punkty().isEmpty());
    EXPECT_EQ(history.czasNaBaterii(), 0.0);
    EXPECT_TRUE(history.punktyLadowania().isEmpty());
    EXPECT_TRUE(QFileInfo(QFileInfo(path()).absolutePath()).isDir());
}

TEST_F(BatteryHistoryTest, OneBadElementDiscardsTheWholeFile)
{
    const QString first = QStringLiteral(R"({"czas": %1, "poziom": 80, "naZasilaczu": false})")
                              .arg(secondsAgo(600), 0, 'f', 3);
    const QString cases[] = {
        QStringLiteral(R"({"czas": %1, "poziom": 79})").arg(secondsAgo(480)),
        QStringLiteral(R"({"czas": "%1", "poziom": 79, "naZasilaczu": false})")
            .arg(secondsAgo(480)),
        QStringLiteral(R"({"czas": %1, "poziom": 79.5, "naZasilaczu": false})")
            .arg(secondsAgo(480)),
        QStringLiteral(R"({"czas": %1, "poziom": 79, "naZasilaczu": 1})").arg(secondsAgo(480)),
        QStringLiteral(R"({"czas": %1, "poziom": 79, "naZasilaczu": "true"})").arg(secondsAgo(480)),
        QStringLiteral(R"([%1, 79, false])").arg(secondsAgo(480)),
    };
    for (const QString& second : cases) {
        SCOPED_TRACE(second.toStdString());
        writeFile(QStringLiteral("[%1, %2]").arg(first, second).toUtf8());
        EXPECT_TRUE(load().isEmpty());
    }
    writeFile("{\"czas\": 1}");
    EXPECT_TRUE(load().isEmpty());
    writeFile("[not json");
    EXPECT_TRUE(load().isEmpty());
}

TEST_F(BatteryHistoryTest, ExtraKeysAreIgnoredAndFractionsKept)
{
    writeFile(QStringLiteral(
        R"([{"czas": %1, "poziom": 64, "naZasilaczu": true, "zrodlo": "AC", "temp": 31}])")
                  .arg(secondsAgo(90.25), 0, 'f', 3)
                  .toUtf8());
    const QList<BatteryPoint> points = load();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0], (BatteryPoint { clock.now().addMSecs(-90'250), 64, true }));
}

TEST_F(BatteryHistoryTest, SamplesOlderThanSevenDaysAtLoadingAreDropped)
{
    // File order is kept, even out of time order.
    writeFile(QStringLiteral(R"([{"czas": %1, "poziom": 1, "naZasilaczu": false},
        {"czas": %2, "poziom": 2, "naZasilaczu": false},
        {"czas": %3, "poziom": 3, "naZasilaczu": true},
        {"czas": %4, "poziom": 4, "naZasilaczu": true}])")
                  .arg(secondsAgo(10), 0, 'f', 3)
                  .arg(secondsAgo(604'800), 0, 'f', 3)
                  .arg(secondsAgo(604'801), 0, 'f', 3)
                  .arg(secondsAgo(700'000), 0, 'f', 3)
                  .toUtf8());
    const QList<BatteryPoint> points = load();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].poziom, 1);
    EXPECT_EQ(points[1].poziom, 2);
}

TEST_F(BatteryHistoryTest, AFolderInPlaceOfTheFileLeavesNoSamples)
{
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_TRUE(load().isEmpty());
}

// A FIFO in place of the file: opened as a file it held the reader for ever.
TEST_F(BatteryHistoryTest, AFifoInPlaceOfTheFileLeavesNoSamplesAndIsNotWaitedFor)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    UnwrittenFifo fifo(path());
    ASSERT_TRUE(fifo.made());
    EXPECT_TRUE(load().isEmpty());
    EXPECT_FALSE(fifo.wasWaitedOn());
}

TEST_F(BatteryHistoryTest, TimeOnBatteryCountsShortGapsAfterOnBatterySamples)
{
    struct Case {
        const char* name;
        std::initializer_list<std::pair<double, bool>> samples;
        double seconds;
    };
    const Case cases[] = {
        { "three on battery then power",
            { { 0, false }, { 120, false }, { 240, false }, { 360, true } }, 360 },
        { "gap of 899 counts", { { 0, false }, { 899, false } }, 899 },
        { "gap of 900 does not", { { 0, false }, { 900, false } }, 0 },
        { "fractions are kept", { { 0, false }, { 12.5, true } }, 12.5 },
        { "power then battery", { { 0, true }, { 100, false } }, 0 },
        { "same time", { { 50, false }, { 50, false } }, 0 },
        { "backwards", { { 50, false }, { 10, false }, { 70, true } }, 60 },
        { "last sample adds nothing", { { 0, false } }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(historyOf(c.samples).czasNaBaterii(), c.seconds);
    }
}

TEST_F(BatteryHistoryTest, LoadingDropsSamplesDatedAfterNow)
{
    const BatteryHistory history
        = historyAround({ { -240, false }, { 0, false }, { 0.001, true }, { 3600, false } });
    ASSERT_EQ(history.punkty().size(), 2);
    EXPECT_EQ(history.punkty()[0].czas, clock.now().addSecs(-240));
    EXPECT_EQ(history.punkty()[1].czas, clock.now());
}

TEST_F(BatteryHistoryTest, TimeOnBatteryStaysWithinItsWindowWhateverTheClockDid)
{
    struct Case {
        const char* name;
        QList<std::pair<double, bool>> samples;
        // How far the clock moves between loading and asking.
        std::chrono::seconds thenClockMoves;
        double seconds;
    };
    const Case cases[] = {
        // Set back by an hour, the clock recorded the same hour a second time after the
        // first: both runs together still cover one hour.
        { "the same hour written twice", run(-3600, 0, 120, false) + run(-3540, -60, 120, false),
            {}, 3600 },
        { "a week written twice", run(-604'800, 0, 600, false) + run(-604'500, -300, 600, false),
            {}, 604'800 },
        // Written by a clock that ran an hour ahead: what lies after now has not happened.
        { "samples dated after now", run(-600, 3600, 120, false), {}, 600 },
        // A gap ends at its next sample in time, not at the next one in the file.
        { "out of file order", { { -300, false }, { -60, false }, { -180, true } }, {}, 120 },
        // Set back after loading: the stretch up to a sample now in the future ends at now.
        { "the clock set back since loading", run(-300, -60, 120, false),
            std::chrono::seconds(-100), 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatteryHistory history = historyAround(c.samples);
        clock.advance(c.thenClockMoves);
        EXPECT_DOUBLE_EQ(history.czasNaBaterii(), c.seconds);
        EXPECT_LE(history.czasNaBaterii(), double(BatteryHistory::okno.count()));
        clock.advance(-c.thenClockMoves);
    }
}

TEST_F(BatteryHistoryTest, OnlyPairsStartingAtOrAfterTheStartCount)
{
    const BatteryHistory history = historyOf({ { 0, false }, { 100, false }, { 300, true } });
    const QDateTime first = history.punkty()[0].czas;
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(first), 300);
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(first.addSecs(50)), 200);
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(first.addSecs(100)), 200);
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(first.addSecs(101)), 0);
    // The default start is seven days back from now, long before a day-old history.
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(), 300);
    clock.advance(std::chrono::hours(24 * 7 - 24) + std::chrono::seconds(50));
    EXPECT_DOUBLE_EQ(history.czasNaBaterii(), 200);
}

TEST_F(BatteryHistoryTest, ChargingBeginsAtThePowerSampleAfterABatteryOne)
{
    const BatteryHistory history
        = historyOf({ { 0, true }, { 10, true }, { 20, false }, { 30, true }, { 40, true } });
    ASSERT_EQ(history.punktyLadowania().size(), 1);
    EXPECT_EQ(history.punktyLadowania()[0], history.punkty()[3]);

    const BatteryHistory two
        = historyOf({ { 0, false }, { 120, false }, { 240, false }, { 360, true } });
    EXPECT_EQ(two.punktyLadowania(), QList<BatteryPoint> { two.punkty()[3] });
    EXPECT_TRUE(historyOf({ { 0, true } }).punktyLadowania().isEmpty());
}

TEST_F(BatteryHistoryTest, APointWritesTheFormItIsReadIn)
{
    const BatteryPoint point { QDateTime(QDate(2001, 1, 1), QTime(0, 1, 30, 500), Qt::UTC), 73,
        true };
    const QJsonObject json = point.toJson();
    EXPECT_DOUBLE_EQ(json[QLatin1String("czas")].toDouble(), 90.5);
    EXPECT_EQ(json[QLatin1String("poziom")].toInteger(), 73);
    EXPECT_EQ(json[QLatin1String("naZasilaczu")], QJsonValue(true));
    EXPECT_EQ(BatteryPoint::fromJson(json), point);
}

} // namespace

// The history's folder is the program's own, but anyone who can write it can place a link or
// a FIFO at the file's name: a write refuses either and leaves it, and a link's target, alone.
TEST_F(BatteryHistoryTest, AWriteRefusesALinkOrAFifoAtTheFilesName)
{
    const QList<BatteryPoint> samples { BatteryPoint {
        *dateFromReferenceSeconds(secondsAgo(60)), 50, false } };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    const QString important = folder.filePath(QStringLiteral("important.txt"));
    TestFiles::write(important, "ważne");
    ASSERT_TRUE(QFile::link(important, path()));
    EXPECT_FALSE(BatteryHistoryFile::write(path(), samples));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(TestFiles::read(important), QByteArray("ważne"));
    ASSERT_TRUE(QFile::remove(path()));

    UnwrittenFifo fifo(path());
    ASSERT_TRUE(fifo.made());
    EXPECT_FALSE(BatteryHistoryFile::write(path(), samples));
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_FALSE(QFileInfo(path()).isFile());
    EXPECT_FALSE(fifo.wasWaitedOn());
}
