#include "App/ShredStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Motion/OV3Reveal.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "Foundation/ByteCountText.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Screens/Shredder/RejectionBanner3.h"
#include "Views3/Screens/Shredder/ResultBanner3.h"
#include "Views3/Screens/Shredder/ShredConfirmSheet.h"
#include "Views3/Screens/Shredder/ShredRow3.h"
#include "Views3/Screens/Shredder/ShredderScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/FakeAccessibility.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialogs.h"
#include "support/LoggedLines.h"
#include "support/MacHomeBuilder.h"
#include "support/Screenshots.h"
#include "support/TemporaryFolder.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Layout = ShredderScreenState::Layout;

namespace
{

constexpr int kShredWaitMs = 20000;

// The shredder screen in a window with its own sheet host, over a real store and real files
// on a fake Mac home, with the banner's time on a fake clock and its motion on a clock that
// moves only by step(). A test can hold the run before each removal until it lets it go.
class ShredderScreenTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    Platform::ScopedSeam<Platform::FileDialogs> dialogsSeam { dialogs };
    TemporaryFolder logFolder;
    AppLogger logger { logFolder.path() };
    FakeClock clock;
    QThreadPool measurePool;
    QThreadPool runPool;
    // While set, each removal waits for one release.
    std::atomic<bool> holding { false };
    QSemaphore releases;
    std::unique_ptr<ShredStore> store = std::make_unique<ShredStore>(
        ShredStore::Services { &logger, &runPool, [this](const ShredTarget&) {
                                  if (holding)
                                      releases.acquire();
                              } });
    qint64 motionMs = 5000;
    std::unique_ptr<QWidget> window;
    ShredderScreen3* screen = nullptr;
    SheetHost3* host = nullptr;

    ~ShredderScreenTest() override
    {
        holding = false;
        releases.release(100);
        runPool.waitForDone();
        measurePool.waitForDone();
        QCoreApplication::processEvents();
        window.reset();
    }

    void build()
    {
        window = std::make_unique<QWidget>();
        window->resize(1100, 780);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        host = new SheetHost3(window.get());
        ShredderScreenState::Services services;
        services.store = store.get();
        services.logger = &logger;
        services.clock = &clock;
        services.measurePool = &measurePool;
        services.home = mac.home();
        screen = new ShredderScreen3(std::move(services), host);
        screen->setMotionClock([this] { return motionMs; });
        layout->addWidget(screen);
        host->setGeometry(window->rect());
        host->raise();
        window->show();
        settle();
    }
    ShredderScreenState& state() const { return screen->state(); }
    // The screen's motion moves on; the next frame draws where that leads.
    void step(qint64 ms)
    {
        motionMs += ms;
        QTest::qWait(40);
        settle();
    }
    // Every motion under way at its end, as a person sees the screen a moment later.
    void endMotion() { step(1000); }
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    QString make(const QString& relative, int bytes = 5000)
    {
        const QString path = mac.home() + u'/' + relative;
        TestFiles::write(path, QByteArray(bytes, 'x'));
        return path;
    }
    void add(const QString& path) { state().addPath(QFile::encodeName(path)); }
    // a.txt, then b.txt, on the queue, and a refusal over them.
    void queueTwoThenRefuse()
    {
        add(make(QStringLiteral("Desktop/a.txt")));
        waitForQueue(1);
        add(make(QStringLiteral("Desktop/b.txt")));
        waitForQueue(2);
        add(QStringLiteral("/System"));
    }
    void waitForQueue(qsizetype count)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return state().items().size() == count && state().measuring() == 0; },
            kShredWaitMs))
            << state().items().size();
        settle();
    }
    void waitForRunEnd()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !store->shredding(); }, kShredWaitMs));
        settle();
    }
    QStringList infoLines()
    {
        QStringList lines = loggedLines(logger);
        lines.removeIf([](const QString& line) { return !line.startsWith(u"[INFO]"); });
        return lines;
    }
    template <typename T> T* find(const QString& name) const { return screen->findChild<T*>(name); }
    bool bannerShown(const QString& name) const
    {
        auto* banner = screen->findChild<QWidget*>(name);
        return banner && banner->isVisibleTo(window.get());
    }
    // A drop as the window system delivers it: text/uri-list of file addresses.
    bool drop(const QList<QByteArray>& uris)
    {
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"), uris.join("\r\n") + "\r\n");
        const QPoint at = screen->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &enter);
        const bool targeted = state().dropTargeted();
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &dropped);
        EXPECT_FALSE(state().dropTargeted());
        return enter.isAccepted() && targeted && dropped.isAccepted();
    }
    static QByteArray uri(const QString& path)
    {
        return "file://" + QFile::encodeName(path).toPercentEncoding("/");
    }
};

struct ShredRefusalCase {
    QString path;
    QString reason;
};

class ShredderScreenRefusalTest : public ShredderScreenTest,
                                  public ::testing::WithParamInterface<ShredRefusalCase>
{
};

TEST_P(ShredderScreenRefusalTest, ADroppedSystemPlaceIsRefusedInABannerForFourSecondsAndLogged)
{
    build();
    const ShredRefusalCase& c = GetParam();
    EXPECT_TRUE(drop({ "file://" + c.path.toUtf8() }));
    settle();
    EXPECT_TRUE(state().items().isEmpty());
    EXPECT_EQ(state().rejection(), c.reason);
    EXPECT_TRUE(bannerShown(QStringLiteral("rejection-banner")));
    EXPECT_EQ(infoLines(),
        QStringList { QStringLiteral("[INFO] [shredder] Niszczarka 3.0: odrzucono '") + c.path
            + QStringLiteral("' - ") + c.reason });
    clock.advance(3900ms);
    EXPECT_TRUE(state().rejection().has_value());
    clock.advance(100ms);
    settle();
    EXPECT_FALSE(state().rejection().has_value());
    endMotion();
    EXPECT_FALSE(bannerShown(QStringLiteral("rejection-banner")));
}

INSTANTIATE_TEST_SUITE_P(ShredderScreen3, ShredderScreenRefusalTest,
    ::testing::Values(
        ShredRefusalCase { QStringLiteral("/System/Library"),
            QStringLiteral("Nie można zniszczyć pliku systemowego (ochrona systemu)") },
        ShredRefusalCase { QStringLiteral("/System"),
            QStringLiteral("Nie można zniszczyć katalogu systemowego") }));

TEST_F(ShredderScreenTest, TheSameFileTwiceIsQueuedOnceWithoutAWord)
{
    build();
    const QString file = make(QStringLiteral("Desktop/a.txt"));
    ASSERT_EQ(state().layout(), Layout::empty);
    EXPECT_TRUE(drop({ uri(file), uri(file) }));
    waitForQueue(1);
    add(file);
    waitForQueue(1);
    EXPECT_FALSE(state().rejection().has_value());
    EXPECT_EQ(state().layout(), Layout::queue);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("footer"))->isVisibleTo(window.get()));
    EXPECT_EQ(screen->findChildren<ShredRow3*>().size(), 1);
}

TEST_F(ShredderScreenTest, AnAllowedPlaceHidesTheBannerAtOnceAndTheLaterRefusalWins)
{
    build();
    add(QStringLiteral("/System/Library"));
    clock.advance(3s);
    add(QStringLiteral("/System"));
    EXPECT_EQ(state().rejection(), QStringLiteral("Nie można zniszczyć katalogu systemowego"));
    clock.advance(3s);
    EXPECT_TRUE(state().rejection().has_value()) << "the second refusal restarts the four seconds";
    clock.advance(1s);
    EXPECT_FALSE(state().rejection().has_value());

    add(QStringLiteral("/System"));
    add(make(QStringLiteral("Desktop/b.txt")));
    EXPECT_FALSE(state().rejection().has_value());
    EXPECT_EQ(clock.pendingCount(), 0);
    waitForQueue(1);
}

TEST_F(ShredderScreenTest, AFileAndAFolderDroppedTogetherAreBothQueuedAndAMissingOneIsNamed)
{
    build();
    const QString file = make(QStringLiteral("Desktop/a.txt"), 3000);
    make(QStringLiteral("Desktop/folder/one.bin"), 9000);
    make(QStringLiteral("Desktop/folder/two.bin"), 9000);
    EXPECT_TRUE(drop({ uri(file), uri(mac.home() + "/Desktop/folder"),
        uri(mac.home() + "/Desktop/gone.txt"), "http://example.com/x" }));
    waitForQueue(2);
    QStringList names;
    for (const ShredItemPtr& item : state().items())
        names.append(QFile::decodeName(item->nativePath()).section(u'/', -1));
    names.sort();
    EXPECT_EQ(names, (QStringList { "a.txt", "folder" }));
    EXPECT_EQ(state().rejection(), QStringLiteral("Nie znaleziono pliku: gone.txt"));
    EXPECT_FALSE(drop({ "http://example.com/x" }));
}

// Six refused places dropped or picked together showed one banner with the last reason only,
// and an allowed place among them hid even that. The banner names each refused place with its
// own reason; a single one still reads as its reason alone.
TEST_F(ShredderScreenTest, EveryPlaceRefusedInOneDropOrPickIsNamedWithItsOwnReason)
{
    build();
    const QString home = mac.home();
    const QStringList refused { QStringLiteral("/System"), QStringLiteral("/System/Library"), home,
        home + QStringLiteral("/Desktop"), home + QStringLiteral("/Library"),
        home + QStringLiteral("/Documents") };
    const QString expected = QStringList {
        QStringLiteral("System: Nie można zniszczyć katalogu systemowego"),
        QStringLiteral("Library: Nie można zniszczyć pliku systemowego (ochrona systemu)"),
        QFileInfo(home).fileName() + QStringLiteral(": Nie można zniszczyć całego folderu domowego"),
        QStringLiteral("Desktop: Nie można zniszczyć całego folderu Biurko"),
        QStringLiteral("Library: Nie można zniszczyć całego folderu Biblioteki"),
        QStringLiteral("Documents: Nie można zniszczyć całego folderu Dokumenty"),
    }.join(u'\n');
    mac.folder(QStringLiteral("Documents"));
    const QString file = make(QStringLiteral("Desktop/a.txt"));

    QList<QByteArray> dropped;
    for (const QString& path : refused)
        dropped.append(uri(path));
    dropped.insert(2, uri(file));
    ASSERT_TRUE(drop(dropped));
    waitForQueue(1);
    EXPECT_EQ(state().rejection(), expected) << "dropped";
    EXPECT_EQ(infoLines().filter(QStringLiteral("odrzucono")).size(), 6);

    state().clearList();
    dialogs->openAnswer = refused;
    dialogs->openAnswer->append(file);
    find<OV3Button>(QStringLiteral("pick"))->click();
    waitForQueue(1);
    EXPECT_EQ(state().rejection(), expected) << "picked";

    dialogs->openAnswer = QStringList { QStringLiteral("/System") };
    find<OV3Button>(QStringLiteral("add-more"))->click();
    EXPECT_EQ(state().rejection(), QStringLiteral("Nie można zniszczyć katalogu systemowego"));
}

TEST_F(ShredderScreenTest, TheFooterCountsTheTickedItemsAndTheSelectAllButtonFollowsThem)
{
    build();
    add(make(QStringLiteral("Desktop/a.txt"), 4096));
    add(make(QStringLiteral("Desktop/b.txt"), 8192));
    add(make(QStringLiteral("Desktop/c.txt"), 40960));
    waitForQueue(3);
    auto* selectAll = find<OV3Button>(QStringLiteral("select-all"));
    auto* unselectAll = find<OV3Button>(QStringLiteral("unselect-all"));
    auto* shred = find<OV3Button>(QStringLiteral("shred"));
    EXPECT_TRUE(unselectAll->isVisibleTo(window.get()));
    EXPECT_FALSE(selectAll->isVisibleTo(window.get()));

    const QList<ShredItemPtr> items = state().items();
    ShredRow3* third = nullptr;
    for (ShredRow3* row : screen->findChildren<ShredRow3*>())
        if (row->item() == items[2])
            third = row;
    ASSERT_NE(third, nullptr);
    third->check()->click();
    settle();
    EXPECT_EQ(find<OV3TextBlock>(QStringLiteral("footer-headline"))->text(),
        QStringLiteral("Zaznaczono 2 · ")
            + OV3::Format::fileSize(items[0]->size() + items[1]->size()));
    EXPECT_TRUE(selectAll->isVisibleTo(window.get()));
    EXPECT_TRUE(shred->isEnabled());

    selectAll->click();
    settle();
    EXPECT_TRUE(items[2]->selected());
    EXPECT_TRUE(third->check()->isOn());
    EXPECT_TRUE(unselectAll->isVisibleTo(window.get()));
    unselectAll->click();
    settle();
    EXPECT_FALSE(items[0]->selected() || items[1]->selected() || items[2]->selected());
    EXPECT_FALSE(shred->isEnabled());
    EXPECT_EQ(find<OV3TextBlock>(QStringLiteral("footer-headline"))->text(),
        QStringLiteral("Zaznaczono 0 · ") + OV3::Format::fileSize(0));
    EXPECT_EQ(find<OV3TextBlock>(QStringLiteral("footer-note"))->designFont().font,
        OV3Fonts::system(11.5).font);
}

TEST_F(ShredderScreenTest, ConfirmedRunRemovesTheTickedItemsAndShowsTheMeasuredResult)
{
    build();
    const QString a = make(QStringLiteral("Desktop/a.txt"), 4096);
    const QString b = make(QStringLiteral("Desktop/b.txt"), 8192);
    const QString kept = make(QStringLiteral("Desktop/kept.txt"), 100);
    add(a);
    waitForQueue(1);
    add(b);
    waitForQueue(2);
    add(kept);
    waitForQueue(3);
    state().items()[2]->setSelected(false);
    state().selectionChanged();
    const qint64 bytes = state().selectedBytes();

    holding = true;
    find<OV3Button>(QStringLiteral("shred"))->click();
    settle();
    auto* sheet = qobject_cast<ShredConfirmSheet*>(host->currentSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleText()->text(),
        QStringLiteral("Usunąć 2 pliki (") + OV3::Format::fileSize(bytes)
            + QStringLiteral(") na stałe?"));
    sheet->understoodBox()->click();
    sheet->confirmButton()->click();
    settle();
    EXPECT_FALSE(state().confirmShred());
    EXPECT_EQ(host->currentSheet(), nullptr);
    ASSERT_EQ(state().layout(), Layout::shredding);
    endMotion();
    Screenshots::grab(*window, "shredder-shredding");
    EXPECT_FALSE(find<QWidget>(QStringLiteral("footer"))->isVisibleTo(window.get()));
    // Nothing new comes while the run goes on.
    EXPECT_FALSE(drop({ uri(kept) }));
    find<OV3Button>(QStringLiteral("add-more"))->click();
    EXPECT_TRUE(dialogs->openRequests.empty());
    holding = false;
    releases.release(2);
    waitForRunEnd();

    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    ASSERT_EQ(state().items().size(), 1);
    EXPECT_EQ(QFile::decodeName(state().items()[0]->nativePath()), kept);
    EXPECT_FALSE(state().items()[0]->selected());
    EXPECT_EQ(state().lastResult(), (ShredderScreenState::LastResult { 2, bytes, {} }));
    EXPECT_EQ(state().currentPathText(), QStringLiteral("~/Desktop/b.txt"));
    EXPECT_TRUE(bannerShown(QStringLiteral("result-banner")));
    EXPECT_EQ(infoLines().size(), 1);
    endMotion();
    Screenshots::grab(*window, "shredder-queue-after-run");

    // Drops work again, and a newly queued place hides the result.
    EXPECT_TRUE(drop({ uri(make(QStringLiteral("Desktop/new.txt"))) }));
    waitForQueue(2);
    EXPECT_FALSE(state().lastResult().has_value());
}

TEST_F(ShredderScreenTest, WithEverythingGoneTheEmptyLayoutReturnsUnderTheResult)
{
    build();
    add(make(QStringLiteral("Desktop/a.txt")));
    waitForQueue(1);
    add(QStringLiteral("/System"));
    state().runShred();
    waitForRunEnd();
    EXPECT_EQ(state().layout(), Layout::empty);
    EXPECT_FALSE(state().rejection().has_value()) << "a run hides the refusal";
    EXPECT_TRUE(bannerShown(QStringLiteral("result-banner")));
    endMotion();
    Screenshots::grab(*window, "shredder-empty-with-result");
    // Clearing keeps the result and hides a refusal.
    add(make(QStringLiteral("Desktop/b.txt")));
    waitForQueue(1);
    state().dismissResult();
    state().runShred();
    waitForRunEnd();
    add(QStringLiteral("/System"));
    state().clearList();
    EXPECT_FALSE(state().rejection().has_value());
    EXPECT_TRUE(state().lastResult().has_value());
}

TEST_F(ShredderScreenTest, ARunThatRemovesNothingLeavesTheQueueAndCountsZero)
{
    build();
    const QString file = make(QStringLiteral("Desktop/box/a.txt"));
    add(file);
    waitForQueue(1);
    // The folder the item was found in is another one by the time of the run.
    const QString box = mac.home() + "/Desktop/box";
    ASSERT_TRUE(QDir().rename(box, box + "-moved"));
    make(QStringLiteral("Desktop/box/a.txt"));
    state().runShred();
    waitForRunEnd();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(state().items().size(), 1);
    EXPECT_EQ(state().lastResult(), (ShredderScreenState::LastResult { 0, 0, {} }));
    EXPECT_TRUE(find<ResultBanner3>(QStringLiteral("result-banner"))
                    ->titleText()
                    ->text()
                    .contains(u"0 plików"));
}

TEST_F(ShredderScreenTest, AFileGoneBeforeTheRunIsNamedInTheResult)
{
    build();
    const QString gone = make(QStringLiteral("Desktop/zniknął.txt"));
    const QString kept = make(QStringLiteral("Desktop/b.txt"));
    add(gone);
    add(kept);
    waitForQueue(2);
    ASSERT_TRUE(QFile::remove(gone));
    state().runShred();
    waitForRunEnd();

    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_TRUE(state().items().isEmpty());
    ASSERT_TRUE(state().lastResult().has_value());
    EXPECT_EQ(state().lastResult()->shredded, 1);
    EXPECT_EQ(state().lastResult()->vanished, QStringList { QStringLiteral("zniknął.txt") });
    const auto* banner = find<ResultBanner3>(QStringLiteral("result-banner"));
    EXPECT_TRUE(banner->titleText()->text().endsWith(u") na stałe. Nie ma go w Koszu."));
    EXPECT_TRUE(
        banner->detailText()->text().endsWith(QStringLiteral("Nie znaleziono pliku: zniknął.txt")))
        << banner->detailText()->text().toStdString();
    endMotion();
    Screenshots::grab(*window, "shredder-result-with-vanished");
}

TEST_F(ShredderScreenTest, AScreenBuiltDuringARunShowsItAndItsResultAndLeavingItStillLogs)
{
    build();
    const QString a = make(QStringLiteral("Desktop/a.txt"));
    const QString b = make(QStringLiteral("Desktop/b.txt"));
    add(a);
    waitForQueue(1);
    add(b);
    waitForQueue(2);
    holding = true;
    state().runShred();
    settle();
    // Leaving the screen mid-run.
    window.reset();
    build();
    EXPECT_EQ(state().layout(), Layout::shredding);
    EXPECT_FALSE(drop({ uri(a) }));
    releases.release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().progress().processed >= 1; }, kShredWaitMs));
    window.reset();
    holding = false;
    releases.release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->shredding(); }, kShredWaitMs));
    EXPECT_EQ(infoLines().size(), 1);

    // A screen made after the run starts empty.
    build();
    EXPECT_EQ(state().layout(), Layout::empty);
    EXPECT_FALSE(state().lastResult().has_value());
}

TEST_F(ShredderScreenTest, TheRebuiltScreenTakesTheRunsEndAsItsOwn)
{
    build();
    const QString a = make(QStringLiteral("Desktop/a.txt"));
    add(a);
    waitForQueue(1);
    holding = true;
    state().runShred();
    window.reset();
    build();
    holding = false;
    releases.release(1);
    waitForRunEnd();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(state().layout(), Layout::empty);
    ASSERT_TRUE(state().lastResult().has_value());
    EXPECT_EQ(state().lastResult()->shredded, 1);
    EXPECT_TRUE(bannerShown(QStringLiteral("result-banner")));
}

TEST_F(ShredderScreenTest, ThePickerAsksForFilesAndFoldersAndQueuesWhatWasChosen)
{
    build();
    dialogs->openAnswer
        = QStringList { make(QStringLiteral("Desktop/a.txt")), QStringLiteral("/System/Library") };
    find<OV3Button>(QStringLiteral("pick"))->click();
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    const Platform::OpenPanelRequest& asked = dialogs->openRequests.front();
    EXPECT_EQ(asked.title, QStringLiteral("Wybierz pliki lub foldery do zniszczenia"));
    EXPECT_EQ(asked.prompt, QStringLiteral("Dodaj"));
    EXPECT_TRUE(asked.chooseFiles && asked.chooseFolders && asked.allowsMultipleSelection);
    waitForQueue(1);
    EXPECT_TRUE(state().rejection().has_value());
    dialogs->openAnswer.reset();
    find<OV3Button>(QStringLiteral("add-more"))->click();
    EXPECT_EQ(dialogs->openRequests.size(), 2u);
    waitForQueue(1);
}

TEST_F(ShredderScreenTest, ADroppedNameThatIsNotUtf8IsQueuedAndRemovedByItsBytes)
{
    build();
    const QByteArray path = QFile::encodeName(mac.home()) + "/Desktop/z\xff\xfe.bin";
    TestFiles::write(mac.home() + "/Desktop/placeholder", "x");
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "abc", 3), 3);
        ::close(fd);
    }
    EXPECT_TRUE(drop({ "file://" + path.toPercentEncoding("/") }));
    waitForQueue(1);
    EXPECT_EQ(state().items()[0]->nativePath(), path);
    state().runShred();
    waitForRunEnd();
    struct stat st;
    EXPECT_NE(::lstat(path.constData(), &st), 0);
    EXPECT_EQ(state().lastResult()->shredded, 1);
}

TEST_F(ShredderScreenTest, TheThreeLayoutsAsPictures)
{
    build();
    Screenshots::grab(*window, "shredder-empty");
    for (int i = 0; i < 4; ++i)
        add(make(QStringLiteral("Desktop/plik-%1.txt").arg(i), 1000 * (i + 1)));
    add(make(QStringLiteral("Documents/raport.numbers")));
    waitForQueue(5);
    add(QStringLiteral("/System"));
    endMotion();
    Screenshots::grab(*window, "shredder-queue");
    EXPECT_EQ(state().layout(), Layout::queue);
}

} // namespace

namespace
{

TEST_F(ShredderScreenTest, TabGoesFromTheBannerThroughTheBarAndTheRowsToTheFooterButton)
{
    build();
    queueTwoThenRefuse();
    endMotion();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* close = find<RejectionBanner3>(QStringLiteral("rejection-banner"))->closeButton();
    close->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        visited.append(focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(visited,
        (QStringList { "banner-close", "add-more", "unselect-all", "clear-list", "shred-check",
            "shred-remove", "shred-check", "shred-remove" }));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("shred"));
}

} // namespace

TEST_F(ShredderScreenTest, HoveringFilesFadeTheDropZoneAndTheFrameInAndOutOnTheScreensClock)
{
    build();
    qint64 now = 5000;
    screen->setMotionClock([&now] { return now; });
    const QString file = make(QStringLiteral("Desktop/a.txt"));
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uri(file) + "\r\n");
    auto enter = [&] {
        QDragEnterEvent event(
            screen->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &event);
        settle();
    };
    auto leave = [&] {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(screen, &event);
        settle();
    };
    // The screen's clock moves on; the next frame of the fade draws the value it gives.
    auto at = [&](qint64 ms) {
        now += ms;
        QTest::qWait(40);
        settle();
    };

    ASSERT_EQ(state().layout(), Layout::empty);
    enter();
    EXPECT_EQ(screen->dropZoneTint(), 0) << "the tint starts from nothing";
    at(90);
    EXPECT_GT(screen->dropZoneTint(), 0.5);
    EXPECT_LT(screen->dropZoneTint(), 1);
    at(90);
    EXPECT_EQ(screen->dropZoneTint(), 1);
    leave();
    at(180);
    EXPECT_EQ(screen->dropZoneTint(), 0);

    add(file);
    waitForQueue(1);
    ASSERT_EQ(state().layout(), Layout::queue);
    EXPECT_EQ(screen->dropFrameOpacity(), 0);
    enter();
    at(90);
    EXPECT_GT(screen->dropFrameOpacity(), 0.5);
    EXPECT_LT(screen->dropFrameOpacity(), 1);
    at(90);
    EXPECT_EQ(screen->dropFrameOpacity(), 1);
    leave();
    at(90);
    EXPECT_GT(screen->dropFrameOpacity(), 0) << "the frame fades rather than vanishing";
    at(90);
    EXPECT_EQ(screen->dropFrameOpacity(), 0);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("drop-frame"))->isVisibleTo(window.get()));
}

TEST_F(ShredderScreenTest, UnderReduceMotionTheDropZoneTakesItsTintAtOnce)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    accessibility->reduce = true;
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    build();
    // A clock that never moves: only a jump can bring the tint in.
    screen->setMotionClock([] { return qint64(5000); });
    QMimeData data;
    data.setData(
        QStringLiteral("text/uri-list"), uri(make(QStringLiteral("Desktop/a.txt"))) + "\r\n");
    QDragEnterEvent enter(
        screen->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(screen, &enter);
    settle();
    EXPECT_EQ(screen->dropZoneTint(), 1);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(screen, &leave);
    settle();
    EXPECT_EQ(screen->dropZoneTint(), 0);
}

namespace
{

// How a banner is sent away, and how long it takes to go.
enum class BannerLeave { closeButton, timeout, acceptedPlace, clearedList };

struct BannerMotionCase {
    const char* name;
    bool result; // the result banner, else the refusal
    BannerLeave leave;
    int leaveMs;
};

class ShredBannerMotionTest : public ShredderScreenTest,
                              public ::testing::WithParamInterface<BannerMotionCase>
{
};

// The banner's title and detail, as read.
QString said(const ShredBanner& banner)
{
    return banner.titleText()->text() + u'\n' + banner.detailText()->text();
}

TEST_P(ShredBannerMotionTest, ComesDownFromTheTopFadingInAndGoesOverItsOwnTimeWithItsWords)
{
    const BannerMotionCase& c = GetParam();
    build();
    if (c.result) {
        add(make(QStringLiteral("Desktop/a.txt")));
        waitForQueue(1);
        state().runShred();
        waitForRunEnd();
    } else {
        add(QStringLiteral("/System"));
        settle();
    }
    auto* reveal = find<OV3Reveal>(
        c.result ? QStringLiteral("result-reveal") : QStringLiteral("rejection-reveal"));
    auto* banner = find<ShredBanner>(
        c.result ? QStringLiteral("result-banner") : QStringLiteral("rejection-banner"));
    ASSERT_TRUE(reveal && banner);
    QWidget* body = reveal->content();
    const int full = body->height();
    ASSERT_GT(full, 40);

    // Wholly above its place, its space not yet open, unseen.
    EXPECT_TRUE(reveal->isVisibleTo(window.get()));
    EXPECT_EQ(reveal->height(), 0);
    EXPECT_EQ(body->y(), -full);
    EXPECT_EQ(reveal->opacity(), 0);
    step(90);
    // An ease-out is past its middle at half its time.
    EXPECT_GT(reveal->height(), full / 2);
    EXPECT_LT(reveal->height(), full);
    EXPECT_EQ(body->y(), reveal->height() - full) << "it slides down as its space opens";
    EXPECT_GT(reveal->opacity(), 0.5);
    EXPECT_LT(reveal->opacity(), 1);
    step(90);
    EXPECT_EQ(reveal->height(), full);
    EXPECT_EQ(body->y(), 0);
    EXPECT_EQ(reveal->opacity(), 1);
    const QString words = said(*banner);

    switch (c.leave) {
    case BannerLeave::closeButton:
        banner->closeButton()->click();
        break;
    case BannerLeave::timeout:
        clock.advance(4s);
        break;
    case BannerLeave::acceptedPlace:
        add(make(QStringLiteral("Desktop/b.txt")));
        waitForQueue(1);
        break;
    case BannerLeave::clearedList:
        state().clearList();
        break;
    }
    settle();
    ASSERT_FALSE(c.result ? state().lastResult().has_value() : state().rejection().has_value())
        << "the state lets it go at once";
    EXPECT_EQ(reveal->height(), full) << "and the view from now on";
    step(c.leaveMs / 2);
    EXPECT_GT(reveal->opacity(), 0);
    EXPECT_LT(reveal->opacity(), 0.5);
    EXPECT_GT(reveal->height(), 0);
    EXPECT_LT(reveal->height(), full / 2);
    EXPECT_EQ(body->y(), reveal->height() - full);
    EXPECT_EQ(said(*banner), words) << "a banner on its way out keeps what it said";
    if (c.leaveMs > 180) {
        step(180 - c.leaveMs / 2);
        EXPECT_GT(reveal->opacity(), 0) << "still going when a short ease would be over";
        step(c.leaveMs - 180);
    } else {
        step(c.leaveMs - c.leaveMs / 2);
    }
    EXPECT_FALSE(reveal->isVisibleTo(window.get()));
    EXPECT_EQ(reveal->opacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(ShredderScreen3, ShredBannerMotionTest,
    ::testing::Values(BannerMotionCase { "RefusalClosed", false, BannerLeave::closeButton, 180 },
        BannerMotionCase { "RefusalTimedOut", false, BannerLeave::timeout, 300 },
        BannerMotionCase { "RefusalBeforeAnAcceptedPlace", false, BannerLeave::acceptedPlace, 180 },
        BannerMotionCase { "RefusalWithTheListCleared", false, BannerLeave::clearedList, 180 },
        BannerMotionCase { "ResultClosed", true, BannerLeave::closeButton, 180 },
        BannerMotionCase {
            "ResultBeforeANewlyQueuedPlace", true, BannerLeave::acceptedPlace, 180 }),
    [](const ::testing::TestParamInfo<BannerMotionCase>& info) { return info.param.name; });

} // namespace

namespace
{

// The card's rows on screen, top to bottom, those on their way out among them.
QList<QPointer<OV3Reveal>> shownRows(const QWidget& screen)
{
    QList<OV3Reveal*> rows;
    for (auto* reveal : screen.findChildren<OV3Reveal*>(QStringLiteral("shred-row-reveal")))
        if (reveal->isVisible())
            rows.append(reveal);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return { rows.begin(), rows.end() };
}

ShredRow3* rowIn(OV3Reveal* reveal)
{
    return static_cast<ShredRow3*>(reveal->content());
}

TEST_F(ShredderScreenTest, ARemovedRowLeavesTheQueueAtOnceAndClosesItsGapOverTheShortEase)
{
    build();
    for (int i = 0; i < 4; ++i) {
        add(make(QStringLiteral("Desktop/plik-%1.txt").arg(i)));
        waitForQueue(i + 1);
    }
    endMotion();
    const QList<QPointer<OV3Reveal>> rows = shownRows(*screen);
    ASSERT_EQ(rows.size(), 4);
    auto* card = find<QWidget>(QStringLiteral("shred-card"));
    const int h = rows[0]->height();
    const int cardHeight = card->height();
    const int firstY = rows[0]->y();
    const int thirdY = rows[2]->y();
    ASSERT_EQ(rows[1]->y(), firstY + h);
    const ShredItemPtr middle = rowIn(rows[1])->item();

    // Taken off from the keyboard: the focus goes on to the row below.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAbstractButton* remove = rowIn(rows[1])->removeButton();
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    settle();
    EXPECT_EQ(state().items().size(), 3);
    EXPECT_FALSE(state().items().contains(middle)) << "the state is never behind the view";
    EXPECT_EQ(QApplication::focusWidget(), rowIn(rows[2])->removeButton());
    EXPECT_EQ(rows[1]->height(), h);
    EXPECT_EQ(rows[2]->y(), thirdY);

    step(90);
    EXPECT_GT(rows[1]->height(), 0);
    EXPECT_LT(rows[1]->height(), h / 2);
    EXPECT_GT(rows[1]->opacity(), 0);
    EXPECT_LT(rows[1]->opacity(), 0.5);
    EXPECT_EQ(rows[2]->y(), rows[1]->y() + rows[1]->height()) << "the rows below close up";

    // A second removal while the first gap still closes.
    rowIn(rows[0])->removeButton()->click();
    settle();
    EXPECT_EQ(state().items().size(), 2);
    step(90);
    EXPECT_TRUE(!rows[1] || !rows[1]->isVisible()) << "the first gap closed at 0.18 s";
    EXPECT_GT(rows[0]->height(), 0);
    EXPECT_LT(rows[0]->height(), h / 2);
    step(90);
    EXPECT_TRUE(!rows[0] || !rows[0]->isVisible());
    EXPECT_EQ(rows[2]->y(), firstY);
    EXPECT_EQ(rows[3]->y(), firstY + h);
    EXPECT_EQ(card->height(), cardHeight - 2 * h);
    EXPECT_TRUE(rowIn(rows[2])->row()->showsDivider());

    // The last row goes: the one above it is the last now, without its divider.
    rowIn(rows[3])->removeButton()->click();
    settle();
    EXPECT_FALSE(rowIn(rows[2])->row()->showsDivider());
    endMotion();
    EXPECT_EQ(shownRows(*screen).size(), 1);

    // A queued place eases in under the rest.
    add(make(QStringLiteral("Desktop/nowy.txt")));
    waitForQueue(2);
    QList<QPointer<OV3Reveal>> now = shownRows(*screen);
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[1]->height(), 0);
    EXPECT_TRUE(rowIn(rows[2])->row()->showsDivider());
    // The last row draws no divider, so it is a point lower than the rest.
    const int last = now[1]->content()->height();
    EXPECT_EQ(last, h - 1);
    step(90);
    EXPECT_GT(now[1]->height(), last / 2);
    EXPECT_LT(now[1]->height(), last);
    step(90);
    EXPECT_EQ(now[1]->height(), last);
    EXPECT_EQ(now[1]->opacity(), 1);
}

TEST_F(ShredderScreenTest, UnderReduceMotionBannersAndRowsComeAndGoAtOnce)
{
    auto accessibility = std::make_shared<FakeAccessibility>();
    accessibility->reduce = true;
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    build();
    queueTwoThenRefuse();
    settle();
    // The motion clock never moves here: only a jump shows or hides anything.
    auto* refusal = find<OV3Reveal>(QStringLiteral("rejection-reveal"));
    EXPECT_EQ(refusal->height(), refusal->content()->height());
    EXPECT_EQ(refusal->opacity(), 1);
    const QList<QPointer<OV3Reveal>> rows = shownRows(*screen);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1]->opacity(), 1);
    const int firstY = rows[0]->y();

    rowIn(rows[0])->removeButton()->click();
    clock.advance(4s);
    settle();
    EXPECT_FALSE(refusal->isVisibleTo(window.get()));
    EXPECT_TRUE(!rows[0] || !rows[0]->isVisible());
    EXPECT_EQ(rows[1]->y(), firstY);
}

} // namespace
