/*
 * Checks how opening a file, or revealing it in the file manager, reports back. A fake workspace
 * records the request and answers as told, and a fake notice collects what the user would be
 * shown. The return value follows the workspace's answer, and a notice with a title and the file's
 * path appears only on failure. A file that no longer exists is told about without asking the
 * workspace at all.
 */
#include "Services/Core/WorkspaceOpening.h"
#include "support/FakeOpenFailureNotice.h"
#include "support/FakeWorkspace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WorkspaceOpeningTest, TellsTheUserWhereTheFileIsOnlyWhenNothingTookIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Raport miejsca.html"));
    // The file has to exist, because a missing one takes the other route, tested below, and never
    // reaches the file manager.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        bool reveal;
        bool opens;
        QString title;
        QString message;
    } cases[] = {
        { false, true, {}, {} },
        { true, true, {}, {} },
        { false, false, QStringLiteral("Nie udało się otworzyć pliku"),
            QStringLiteral("Żaden program nie otworzył pliku. Znajdziesz go tutaj: ") + path },
        { true, false, QStringLiteral("Nie udało się pokazać pliku"),
            QStringLiteral("Menedżer plików nie pokazał pliku. Znajdziesz go tutaj: ") + path },
    };
    for (const auto& c : cases) {
        // Fresh fakes for each case, so the lists start empty and exactly one request or notice
        // can be expected.
        ScopedOpenFailureNotice notice;
        FakeWorkspace workspace;
        workspace.opens = c.opens;
        const bool done = c.reveal ? WorkspaceOpening::revealFile(workspace, path)
                                   : WorkspaceOpening::openFile(workspace, path);
        const std::string at
            = std::string(c.reveal ? "reveal" : "open") + (c.opens ? " ok" : " fails");
        EXPECT_EQ(done, c.opens) << at;
        if (c.reveal) {
            // The request is recorded even when the workspace then fails, so a failure below comes
            // from its answer and not from a call that was never made.
            EXPECT_EQ(workspace.revealed, QStringList { path }) << at;
        } else {
            EXPECT_EQ(workspace.opened, QList<QUrl> { QUrl::fromLocalFile(path) }) << at;
        }
        if (c.opens) {
            EXPECT_TRUE(notice.notice->told.isEmpty()) << at;
        } else {
            // Asserted, not merely expected, because first() must not be called on an empty list.
            ASSERT_EQ(notice.notice->told.size(), 1) << at;
            EXPECT_EQ(notice.notice->told.first().first, c.title) << at;
            EXPECT_EQ(notice.notice->told.first().second, c.message) << at;
        }
    }
}

TEST(WorkspaceOpeningTest, AFileGoneSinceItWasListedIsToldAndNotHandedToTheFileManager)
{
    QTemporaryDir folder;
    // Only the name is made up here; no file is created, so it stands for one removed after the
    // scan.
    const QString path = folder.filePath(QStringLiteral("zniknął.mov"));
    ScopedOpenFailureNotice notice;
    FakeWorkspace workspace;
    EXPECT_FALSE(WorkspaceOpening::revealFile(workspace, path));
    EXPECT_TRUE(workspace.revealed.isEmpty());
    ASSERT_EQ(notice.notice->told.size(), 1);
    EXPECT_EQ(notice.notice->told.first().first, QStringLiteral("Nie ma już tego elementu"));
    EXPECT_EQ(notice.notice->told.first().second,
        QStringLiteral("Został przeniesiony lub usunięty po skanowaniu: ") + path
            + QStringLiteral(". Sprawdź ponownie, żeby odświeżyć listę."));
}
