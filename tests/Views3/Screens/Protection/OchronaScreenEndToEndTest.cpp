/*
 * Runs the protection check from the first click to the Trash over files planted in a fake Mac
 * home. SetUp plants two files that match the test rules and one startup item, then builds the
 * state last, once the path, Trash and privileged-executor seams stand, and hands it nothing but a
 * toast centre. Each test calls check() to reach the result phase, then confirms, sabotages or
 * trusts what was found. The outcome is read from the disk, the state's lists and the drained
 * toasts.
 */
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Platform/PrivilegedExecutor.h"
#include "Platform/Trash.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Views3/Screens/Protection/OchronaScreenState.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/MacHomeBuilder.h"
#include "support/ManualScheduler.h"
#include "support/ScopedTestSettings.h"
#include "support/ShownToasts.h"
#include "support/TestFiles.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

// An upper bound of two minutes, not a delay: qWaitFor returns as soon as its condition holds, so
// the size costs time only when a wait fails.
constexpr int kOchronaWaitMs = 120'000;

QByteArray ochronaFixture(const QString& name)
{
    return TestFiles::read(testFixture(QStringLiteral("xprotect/") + name));
}

// The protection check with every real checker on a fake Mac: the XProtect bundle holds the
// test rules, an application and a download match them, a launch agent points at nothing.
class OchronaScreenEndToEndTest : public ::testing::Test
{
protected:
    // The order of these members matters. They are destroyed from the bottom up, so the state goes
    // before the toast centre it points to, and the seams go before the home whose paths they
    // serve.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    Platform::ScopedSeam<Platform::Trash> trashSeam { std::make_shared<Platform::LinuxTrash>() };
    std::shared_ptr<FakePrivilegedExecutor> admin
        = std::make_shared<FakePrivilegedExecutor>(mac.root());
    Platform::ScopedSeam<Platform::PrivilegedExecutor> adminSeam { admin };
    ScopedTestSettings settings;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    std::unique_ptr<OchronaScreenState> state;
    // Kept as bytes because 0xFF can't occur in UTF-8, so a QString would not carry this name to
    // the disk and back unchanged.
    QByteArray oddName;

    void SetUp() override
    {
        admin->mode = FakePrivilegedExecutor::Mode::Cancel;
        mac.xprotectBundle(
            QStringLiteral("/Library/Apple/System/Library/CoreServices/XProtect.bundle"),
            { ochronaFixture(QStringLiteral("XProtect.yara")),
                ochronaFixture(QStringLiteral("XPScripts.yr")),
                ochronaFixture(QStringLiteral("XProtect.meta.plist")) });
        mac.appBundle(QStringLiteral("/Applications/X.app"),
            Platform::PlistValue::dictionary({ { QStringLiteral("CFBundleIdentifier"),
                Platform::PlistValue::string("pl.example.x") } }));
        // The length of 8 is given because the literal holds zero bytes; without it QByteArray
        // would stop at the first one. With the 64 zeros the file is 72 bytes long.
        mac.file(QStringLiteral("/Applications/X.app/Contents/MacOS/X"),
            QByteArray("\xCF\xFA\xED\xFE\x07\x00\x00\x01", 8) + QByteArray(64, '\0'));
        mac.folder(QStringLiteral("Downloads"));
        oddName = QFile::encodeName(mac.inHome(QStringLiteral("Downloads"))) + "/zly-\xff.sh";
        // Opened by its raw bytes through POSIX, since QFile takes a QString and could not name
        // this file exactly.
        const int fd = ::open(oddName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray script = "#!/bin/sh\necho ZORBELIN-ZNACZNIK-TESTOWY\n";
        ASSERT_EQ(
            ::write(fd, script.constData(), std::size_t(script.size())), ssize_t(script.size()));
        ::close(fd);
        mac.userLaunchAgent(QStringLiteral("pl.example.gone.plist"),
            { .label = QStringLiteral("pl.example.gone"),
                .program = QStringLiteral("/Applications/Gone.app/Contents/MacOS/Gone") });

        OchronaScreenState::Services services;
        services.toasts = &toasts;
        state = std::make_unique<OchronaScreenState>(std::move(services));
    }

    // A failed ASSERT here leaves this helper but not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE. The wait also turns the event loop, which lets queued
    // answers reach the state.
    void check()
    {
        state->sprawdzWszystko();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return state->faza() == OchronaScreenState::Faza::wynik; }, kOchronaWaitMs));
    }
    // QDir::System also lists broken links and special files, so such a leftover in the Trash
    // would show up too.
    QStringList trashNames() const
    {
        return QDir(mac.inHome(QStringLiteral(".Trash")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }
    QStringList toastTitles()
    {
        QStringList titles;
        for (const OV3ToastItem& toast : drainToasts(toasts, *scheduler))
            titles << toast.title;
        return titles;
    }
};

TEST_F(OchronaScreenEndToEndTest, ConfirmingTheQuestionPutsBothFindingsInTheTrashByTheirBytes)
{
    ASSERT_NO_FATAL_FAILURE(check());
    ASSERT_EQ(state->trafieniaPlikow().size(), 2);
    ASSERT_TRUE(state->pytanie());
    EXPECT_EQ(state->pytanie()->tytul, QStringLiteral("Znalazłem 2 szkodliwe pliki"));

    state->potwierdzPytanie();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state->trafieniaPlikow().isEmpty(); }, kOchronaWaitMs));
    // The rule matched the executable inside X.app, yet the whole bundle is moved: it has left
    // Applications, and the inner file now lies under .Trash/X.app.
    EXPECT_FALSE(QFileInfo::exists(mac.system(QStringLiteral("/Applications/X.app"))));
    EXPECT_TRUE(QFileInfo(mac.inHome(QStringLiteral(".Trash/X.app/Contents/MacOS/X"))).isFile());
    EXPECT_FALSE(TestFiles::existsRaw(oddName));
    const QByteArray trashedOdd
        = QFile::encodeName(mac.inHome(QStringLiteral(".Trash"))) + "/zly-\xff.sh";
    EXPECT_TRUE(TestFiles::existsRaw(trashedOdd));
    EXPECT_TRUE(trashNames().contains(QStringLiteral("X.app")));
    // Each moved item gets a toast of its own, so two findings give the same title twice.
    EXPECT_EQ(toastTitles(),
        QStringList(
            { QStringLiteral("Przeniesiono do Kosza"), QStringLiteral("Przeniesiono do Kosza") }));
    // An empty call list shows that both moves were done without the privileged executor.
    EXPECT_TRUE(admin->calls().isEmpty());
}

TEST_F(OchronaScreenEndToEndTest, AFolderSwappedForALinkOnTheWayFailsTheMoveAndTouchesNothing)
{
    ASSERT_NO_FATAL_FAILURE(check());
    ASSERT_TRUE(state->pytanie());
    // The question raised by the check covers both files. It is closed so that the later
    // confirmation answers only the one asked about inApp.
    state->zamknijPytanie();
    const TrafienieRegul inApp = state->trafieniaPlikow()[0];
    // The swap below concerns this file alone, so the test makes sure that index 0 really is the
    // hit in the application.
    ASSERT_TRUE(inApp.sciezka.endsWith(QStringLiteral("/Applications/X.app/Contents/MacOS/X")));

    // The Applications folder now leads somewhere else, where another X.app stands.
    const QString decoy = mac.file(QStringLiteral("/Elsewhere/X.app/Contents/MacOS/X"), "decoy");
    // After the rename and the link, /Applications/X.app leads to /Elsewhere/X.app. A move that
    // followed the path blindly would take the decoy, while the file that was checked now lies
    // under /Applications-moved.
    ASSERT_TRUE(QDir().rename(mac.system(QStringLiteral("/Applications")),
        mac.system(QStringLiteral("/Applications-moved"))));
    ASSERT_TRUE(QFile::link(
        mac.system(QStringLiteral("/Elsewhere")), mac.system(QStringLiteral("/Applications"))));

    state->zapytajOPlik(inApp);
    state->potwierdzPytanie();
    // A failed move leaves the list of hits as it was, so the toast is the signal to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.current().has_value(); }, kOchronaWaitMs));
    EXPECT_EQ(toastTitles(), QStringList({ QStringLiteral("Nie udało się przenieść do Kosza") }));
    EXPECT_TRUE(QFileInfo(decoy).isFile());
    EXPECT_TRUE(QFileInfo(mac.system(QStringLiteral("/Applications-moved/X.app/Contents/MacOS/X")))
                    .isFile());
    EXPECT_TRUE(trashNames().isEmpty());
    EXPECT_EQ(state->trafieniaPlikow().size(), 2);
}

TEST_F(OchronaScreenEndToEndTest, ATrustedFindingStaysHiddenOnTheNextCheck)
{
    ASSERT_NO_FATAL_FAILURE(check());
    state->zamknijPytanie();
    ASSERT_EQ(state->pozycjeAutostartu().size(), 1);
    const auto item = state->pozycjeAutostartu()[0].first;
    // The two calls differ: a startup item passes its file path first and its list id last, a file
    // hit passes the same id in both places. All three arguments are strings, so the compiler
    // won't notice a swap.
    state->zaufaj(item->filePath(), item->displayName(), OchronaScreenState::idAutostartu(*item));
    const TrafienieRegul hit = state->trafieniaPlikow()[0];
    state->zaufaj(OchronaScreenState::idPliku(hit), hit.sciezka, OchronaScreenState::idPliku(hit));

    ASSERT_NO_FATAL_FAILURE(check());
    EXPECT_TRUE(state->pozycjeAutostartu().isEmpty());
    EXPECT_EQ(state->trafieniaPlikow().size(), 1);
    // Tells the remaining hit from the trusted one; the size alone would also fit if the wrong
    // file had been hidden.
    EXPECT_NE(state->trafieniaPlikow()[0].sciezka, hit.sciezka);
    // Only the startup item counts as hidden: a trusted file is left out silently.
    EXPECT_EQ(state->pominietych(), 1);
    // The trusted item is still examined, so the same single item counts both as checked and as
    // hidden.
    EXPECT_EQ(state->sprawdzonoAutostartu(), 1);
}

} // namespace
