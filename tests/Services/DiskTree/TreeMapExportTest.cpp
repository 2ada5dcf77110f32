/*
 * Drives the export of a folder report from the choice of folder to the written HTML page, with
 * fake panels, browser, picture maker and clock around a real walk of files on disk. An export
 * reports through TreeMapExportState, whose phase changes the fixture records, and goes from
 * scanning, with thumbnails if asked for, to writing and then to a result. Tests pump the event
 * loop until the phase or the fakes show the point they need, then move the fake clock by hand to
 * reach the delayed dismissal. Panel answers have to be set before the panel opens, and an unset
 * answer stands for a dismissed panel.
 */
#include "Services/DiskTree/TreeMapExport.h"
#include "Foundation/CancellationToken.h"
#include "Models/TreeMapExportState.h"
#include "Services/Core/ScanLogger.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeOpenFailureNotice.h"
#include "support/FakeThumbnailer.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

using Phase = TreeMapExportState::Phase;
using Kind = Phase::Kind;
using namespace std::chrono_literals;

// The tests compare the panel's texts word for word, so a change of wording in the export has to
// be made here too.
const QString saveTitle = QStringLiteral("Zapisz raport drzewa katalogów");
const QString saveMessage = QStringLiteral("Raport jest lokalnym plikiem HTML. Możesz go otworzyć "
                                           "w przeglądarce bez wysyłania danych poza Maca.");

class TreeMapExportTest : public ::testing::Test
{
protected:
    // The walker writes to the scan log, which settles on its folder at first use: the test
    // program's own data folder, never that of one test's fake Mac.
    static void SetUpTestSuite() { ScanLogger::shared(); }

    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    TreeMapExportState state;
    FakeClock clock;
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeThumbnailer> thumbnailer = std::make_shared<FakeThumbnailer>();
    // Grows with each phase change for the whole test. Tests with several exports clear it or
    // remember its size to tell the runs apart.
    std::vector<Phase> phases;

    void SetUp() override
    {
        QObject::connect(
            &state, &TreeMapExportState::phaseChanged, [this] { phases.push_back(state.phase()); });
    }

    // The clock goes in as a bare pointer and stays owned by the fixture, while the other fakes
    // are shared, so that a test can inspect them after the export has let go of its copies.
    TreeMapExport::Environment environment()
    {
        return { &clock, dialogs, workspace, thumbnailer, QStringList {} };
    }

    void run(const QString& root, bool thumbnails = false)
    {
        TreeMapExport::run(root, QFileInfo(root).fileName(), thumbnails, state, environment());
    }

    // The condition is tested before events are pumped, so one that already holds costs a single
    // round. There is no time limit: a condition that never comes true keeps the test here.
    static void waitUntil(const std::function<bool()>& condition)
    {
        while (!condition())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::processEvents();
    }

    // Until the export's work has let go of everything it held.
    static void waitForTheEnd(std::weak_ptr<TreeMapExportState::Task> task)
    {
        // Works only while the test holds no strong pointer to the task. Callers therefore take a
        // weak one from the state before they cancel, since cancelling makes the state drop its
        // own.
        waitUntil([&] { return task.expired(); });
    }

    bool saved() const { return state.phase().kind == Kind::done; }
    bool answered() const
    {
        // A request alone does not mean the outcome is known, because the phase is still writing
        // until the file has been dealt with.
        return !dialogs->saveRequests.empty() && state.phase().kind != Kind::writing;
    }

    // The kinds the phase went through, repeats folded.
    std::vector<Kind> kinds(size_t from = 0) const
    {
        // Progress reports repeat a kind, so scanning, scanning, writing gives scanning, writing.
        // The from index leaves out the phases of earlier exports in the same test.
        std::vector<Kind> result;
        for (size_t i = from; i < phases.size(); ++i)
            if (result.empty() || result.back() != phases[i].kind)
                result.push_back(phases[i].kind);
        return result;
    }

    // Three hundred folders with one small file each make the walk long enough to be cancelled
    // while it runs.
    QString bigFolder(const QString& name)
    {
        for (int i = 0; i < 300; ++i)
            mac.fileOfSize(QStringLiteral("%1/d%2/f").arg(name).arg(i), 10);
        return mac.inHome(name);
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives the same empty array as an empty file, so a missing
        // report shows up as failed content checks.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(TreeMapExportTest, AChosenFolderIsSavedOpenedAndDismissedAfterTwoSeconds)
{
    ScopedOpenFailureNotice notice;
    const QString folder = mac.folder(QStringLiteral("Documents/Zdjęcia"));
    mac.fileOfSize(QStringLiteral("Documents/Zdjęcia/plaża.jpg"), 5000);
    mac.fileOfSize(QStringLiteral("Documents/Zdjęcia/sub/góry.png"), 3000);
    const QString target = mac.inHome(QStringLiteral("Desktop/raport.html"));
    dialogs->openAnswer = QStringList { folder };
    dialogs->saveAnswer = target;

    TreeMapExport::runSelectedFolderInteractive(false, state, environment());
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    // Fixes the whole request, including the home as the starting folder. The three flags are
    // compared by position, so a change in the order of the fields of OpenPanelRequest has to be
    // followed here.
    EXPECT_EQ(dialogs->openRequests[0],
        (Platform::OpenPanelRequest { QStringLiteral("Wybierz katalog do raportu"),
            QStringLiteral(
                "Zorbelin przeskanuje tylko wybrany katalog. Do takiego raportu nie trzeba Pełnego "
                "Dostępu do Dysku."),
            QStringLiteral("Skanuj"), mac.home(), true, false, false }));
    EXPECT_TRUE(state.isActive());
    ASSERT_FALSE(phases.empty());
    // Checked before the event loop has run: the scanning phase is set by the call itself, so the
    // overlay shows the folder without waiting for the walk.
    EXPECT_EQ(phases.front(), Phase::scanning(folder, 0));

    waitUntil([this] { return saved(); });
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    // The fake clock's 9:00 UTC is 10:00 in Warsaw, where the tests live.
    EXPECT_EQ(dialogs->saveRequests[0],
        (Platform::SavePanelRequest { saveTitle, saveMessage,
            QStringLiteral("Raport o zajętości dysku - Zdjęcia - 2026-03-02 10.00.html"),
            { QStringLiteral("html") }, {} }));
    EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::scanning, Kind::writing, Kind::done }));
    // The finished phase carries the path, which has to be the one chosen in the panel.
    EXPECT_EQ(phases.back(), Phase::finished(target));
    const QString page = QString::fromUtf8(contents(target));
    EXPECT_TRUE(page.contains(QStringLiteral("const tree = ")));
    EXPECT_TRUE(page.contains(QStringLiteral("plaża.jpg")));
    EXPECT_TRUE(page.contains(QStringLiteral("góry.png")));
    // Thumbnails were not asked for, so the page names the pictures but embeds none.
    EXPECT_FALSE(page.contains(QStringLiteral("data:image/jpeg")));
    EXPECT_EQ(workspace->opened, QList<QUrl> { QUrl::fromLocalFile(target) });
    // Saved is said in so many words, and that a browser is asked to open it.
    EXPECT_EQ(notice.notice->confirmed,
        (QList<QPair<QString, QString>> { { QStringLiteral("Zapisano raport"),
            QStringLiteral("Raport jest tutaj: ") + target
                + QStringLiteral(". Otwieram go w przeglądarce.") } }));
    EXPECT_TRUE(notice.notice->told.isEmpty());

    // 1999 ms leaves the result on show and 1 ms more reaches the 2 s limit, which fixes the delay
    // to the millisecond.
    clock.advance(1999ms);
    EXPECT_TRUE(state.isActive());
    EXPECT_EQ(state.phase().kind, Kind::done);
    clock.advance(1ms);
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(state.phase(), Phase::idle());
    // The state also lets go of the token and the task, so that a finished export is not kept
    // alive by the overlay.
    EXPECT_EQ(state.token(), nullptr);
    EXPECT_EQ(state.operationTask(), nullptr);
}

TEST_F(TreeMapExportTest, AReportNothingOpensIsSavedAndTheUserToldWhereItIs)
{
    ScopedOpenFailureNotice notice;
    // Makes the fake refuse to open the page, though it still records the request.
    workspace->opens = false;
    const QString folder = mac.folder(QStringLiteral("Projects"));
    mac.fileOfSize(QStringLiteral("Projects/a.txt"), 100);
    const QString target = mac.inHome(QStringLiteral("Desktop/raport.html"));
    dialogs->saveAnswer = target;
    run(folder);
    waitUntil([this] { return saved(); });
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(workspace->opened, QList<QUrl> { QUrl::fromLocalFile(target) });
    // The message that the report was saved comes in any case; the failure to open is told in
    // addition and ends with the path, so the user can find the file.
    EXPECT_EQ(notice.notice->confirmed.size(), 1);
    ASSERT_EQ(notice.notice->told.size(), 1);
    EXPECT_EQ(notice.notice->told.first().first, QStringLiteral("Nie udało się otworzyć pliku"));
    EXPECT_TRUE(notice.notice->told.first().second.endsWith(target));
    EXPECT_EQ(state.phase(), Phase::finished(target)) << "the report itself was written";
}

TEST_F(TreeMapExportTest, DismissedPanelsWriteNothing)
{
    // No answer is set for the open panel, which counts as dismissed: the export ends before it
    // sets a phase, so no overlay appears.
    TreeMapExport::runSelectedFolderInteractive(false, state, environment());
    EXPECT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_TRUE(phases.empty());
    EXPECT_FALSE(state.isActive());

    const QString folder = mac.folder(QStringLiteral("Projects"));
    mac.fileOfSize(QStringLiteral("Projects/a.txt"), 100);
    run(folder);
    waitUntil([this] { return answered(); });
    // Dismissing the save panel is not a failure: the phase goes back to idle at once and only the
    // overlay waits for the clock.
    EXPECT_EQ(state.phase(), Phase::idle());
    // The overlay stays, without texts, for 2 s.
    EXPECT_TRUE(state.isActive());
    EXPECT_TRUE(workspace->opened.isEmpty());
    EXPECT_TRUE(QDir(mac.inHome(QStringLiteral("Desktop"))).isEmpty());
    clock.advance(1999ms);
    EXPECT_TRUE(state.isActive());
    clock.advance(1ms);
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(state.phase(), Phase::idle());
}

TEST_F(TreeMapExportTest, AFailedWriteShowsWhyKeepsTheOverlayAndLeavesWhatWasThere)
{
    const QString folder = mac.folder(QStringLiteral("Projects"));
    mac.fileOfSize(QStringLiteral("Projects/a.txt"), 100);
    // A folder that already bears the report's name, with a file inside to show that it is not
    // replaced.
    const QString occupied = mac.folder(QStringLiteral("Desktop/raport.html"));
    mac.file(QStringLiteral("Desktop/raport.html/keep.txt"), "kept");
    // Anyone may place entries on the Desktop: a link to a file of the user's, and a FIFO.
    const QString important = mac.file(QStringLiteral("Documents/important.txt"), "ważne");
    const QString link = mac.symlink(QStringLiteral("Desktop/link.html"), important);
    const QString fifo = mac.inHome(QStringLiteral("Desktop/fifo.html"));
    // Opening a FIFO for writing normally waits for a reader, and none ever comes here, so an
    // export that simply opened its target could hang instead of reporting a refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto refused = [](const QString& path) {
        return QStringLiteral("Zapis nieudany: Nie zapisano pliku ") + path
            + QStringLiteral(": pod tą nazwą jest już coś innego niż zwykły plik tego "
                             "użytkownika (na przykład dowiązanie), więc niczego nie nadpisano.");
    };
    // Said in Polish, never in the system's English.
    const std::pair<QString, QString> targets[] = {
        { mac.inHome(QStringLiteral("Missing/raport.html")),
            QStringLiteral("Zapis nieudany: Nie ma takiego pliku ani folderu.") },
        { occupied, QStringLiteral("Zapis nieudany: To jest folder, a nie plik.") },
        { link, refused(link) },
        { fifo, refused(fifo) },
    };
    // Each target starts a full export of the same folder, so a failure has to leave the state fit
    // for the next run once it has been reset.
    for (const auto& [target, message] : targets) {
        SCOPED_TRACE(target.toStdString());
        dialogs->saveAnswer = target;
        run(folder);
        waitUntil([this] { return answered(); });
        ASSERT_EQ(state.phase().kind, Kind::failed);
        EXPECT_EQ(state.phase().message, message);
        EXPECT_TRUE(workspace->opened.isEmpty());
        // Nothing of the export clears a failure; the overlay's own button does.
        clock.advance(5s);
        EXPECT_TRUE(state.isActive());
        EXPECT_EQ(state.phase().kind, Kind::failed);
        state.reset();
        // An old request left in the list would satisfy answered() while the next export is still
        // scanning, and the wait would end too soon.
        dialogs->saveRequests.clear();
    }
    // The missing folder is not created on the way to writing the report.
    EXPECT_FALSE(QFileInfo::exists(targets[0].first));
    EXPECT_TRUE(QFileInfo(occupied).isDir());
    EXPECT_EQ(contents(occupied + QStringLiteral("/keep.txt")), QByteArray("kept"));
    // The link's target keeps its text: the export must not write through the link into the user's
    // file.
    EXPECT_EQ(contents(important), QByteArray("ważne"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    // Lists hidden and system entries as well, so a leftover temporary file would show up beside
    // the three that were there before.
    EXPECT_EQ(QDir(mac.inHome(QStringLiteral("Desktop")))
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System,
                      QDir::Name),
        (QStringList { QStringLiteral("fifo.html"), QStringLiteral("link.html"),
            QStringLiteral("raport.html") }));
}

TEST_F(TreeMapExportTest, CancellingHidesTheOverlayAtOnceAndNothingFollows)
{
    const QString folder = bigFolder(QStringLiteral("Big"));
    dialogs->saveAnswer = mac.inHome(QStringLiteral("Desktop/raport.html"));

    // While the walk runs, and while the save panel is open.
    run(folder);
    // Taken before the cancel, which clears the state's own pointer; the weak copy still tells
    // when the work has really wound down.
    std::weak_ptr<TreeMapExportState::Task> walking = state.operationTask();
    state.cancel();
    EXPECT_EQ(state.phase(), Phase::cancelled());
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(state.token(), nullptr);
    EXPECT_EQ(state.operationTask(), nullptr);
    // Cancelling changes the state at once while the walk ends later. Comparing the count after
    // the task has gone proves that the late ending sets no further phase.
    const size_t seen = phases.size();
    waitForTheEnd(walking);
    EXPECT_EQ(phases.size(), seen);
    EXPECT_TRUE(dialogs->saveRequests.empty());

    // The fake runs this as the panel is about to answer. The answer still names a file, so it is
    // the cancelled state that must stop the write.
    dialogs->beforeAnswer = [this] { state.cancel(); };
    run(folder);
    std::weak_ptr<TreeMapExportState::Task> saving = state.operationTask();
    waitUntil([this] { return !dialogs->saveRequests.empty(); });
    waitForTheEnd(saving);
    EXPECT_EQ(state.phase(), Phase::cancelled());
    EXPECT_FALSE(state.isActive());
    EXPECT_FALSE(QFileInfo::exists(*dialogs->saveAnswer));
    EXPECT_TRUE(workspace->opened.isEmpty());
    // A cancelled export also schedules no dismissal, which could otherwise hide a later export's
    // overlay.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(TreeMapExportTest, AnOlderExportNeverChangesANewerOne)
{
    const QString big = bigFolder(QStringLiteral("Big"));
    const QString small = mac.folder(QStringLiteral("Small"));
    mac.fileOfSize(QStringLiteral("Small/a.txt"), 100);
    const QString target = mac.inHome(QStringLiteral("Desktop/raport.html"));

    // A cancelled walk winding down while the next export runs.
    run(big);
    // The weak pointer allows waiting for the cancelled walk to be over before the checks, so that
    // its ending has had the chance to disturb the newer export.
    std::weak_ptr<TreeMapExportState::Task> old = state.operationTask();
    state.cancel();
    dialogs->saveAnswer = target;
    // Marks where the second export's phases begin, so that the scanning and cancelled phases of
    // the first stay out of the comparison.
    const size_t started = phases.size();
    run(small);
    waitUntil([this] { return saved(); });
    waitForTheEnd(old);
    EXPECT_EQ(kinds(started), (std::vector<Kind> { Kind::scanning, Kind::writing, Kind::done }));
    EXPECT_TRUE(state.isActive());
    state.reset();

    // A dismissed panel's 2 s task falling due while a newer export shows its result.
    dialogs->saveAnswer.reset();
    run(small);
    waitUntil([this] { return answered(); });
    clock.advance(1s);
    dialogs->saveAnswer = target;
    run(small);
    waitUntil([this] { return saved(); });
    // The result is still on show 1 s after it appeared and goes after 2 s, so the time runs from
    // this export's own result.
    clock.advance(1s);
    EXPECT_TRUE(state.isActive());
    EXPECT_EQ(state.phase(), Phase::finished(target));
    clock.advance(1s);
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(state.phase(), Phase::idle());
}

// Runs three combinations in one fixture: files with thumbnails, an empty folder with thumbnails,
// and files without. Only the first may pass through the thumbnails phase, so asking for pictures
// is not enough when there is nothing to draw.
TEST_F(TreeMapExportTest, ThumbnailsHaveTheirPhaseOnlyWhenAskedForAndWhenThereAreFiles)
{
    struct Case {
        const char* folder;
        int files;
        bool thumbnails;
        std::vector<Kind> kinds;
    };
    const Case cases[] = {
        { "Pics", 3, true, { Kind::scanning, Kind::thumbnails, Kind::writing, Kind::done } },
        { "Empty", 0, true, { Kind::scanning, Kind::writing, Kind::done } },
        { "Plain", 3, false, { Kind::scanning, Kind::writing, Kind::done } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = mac.folder(QLatin1String(c.folder));
        for (int i = 0; i < c.files; ++i)
            mac.fileOfSize(QStringLiteral("%1/p%2.jpg").arg(QLatin1String(c.folder)).arg(i), 100);
        const QString target
            = mac.inHome(QStringLiteral("Desktop/%1.html").arg(QLatin1String(c.folder)));
        dialogs->saveAnswer = target;
        // The fixture lasts for all three cases, so the recorded phases and the call count start
        // afresh for each.
        phases.clear();
        thumbnailer->calls = 0;
        run(folder, c.thumbnails);
        waitUntil([this] { return saved(); });
        EXPECT_EQ(kinds(), c.kinds);
        const int pictures = c.thumbnails ? c.files : 0;
        EXPECT_EQ(thumbnailer->calls, pictures);
        // Counts the embedded pictures in the page itself: three files asked for with thumbnails
        // must give three data URLs, and the other two cases none.
        EXPECT_EQ(
            QString::fromUtf8(contents(target)).count(QStringLiteral("data:image/jpeg")), pictures);
        if (pictures > 0) {
            // Searches from the back for the last thumbnail progress, which has to have reached
            // the total, here 3 of 3, before writing began.
            auto last = std::find_if(phases.rbegin(), phases.rend(),
                [](const Phase& phase) { return phase.kind == Kind::thumbnails; });
            EXPECT_EQ(*last, Phase::thumbnails(pictures, pictures));
        }
        // Clears the result by hand instead of moving the clock, so the next case starts with no
        // overlay up.
        state.reset();
    }
}
