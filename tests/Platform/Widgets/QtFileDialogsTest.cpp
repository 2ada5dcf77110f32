#include "Platform/Widgets/QtFileDialogs.h"
#include "support/TestEnvironment.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace
{

// What the panel showed, read while it was open.
struct Shown {
    QString title;
    QString prompt;
    QString folder;
    QStringList labels;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList filters;
    QStringList selected;
};

// Reads the modal panel as soon as it is open, then lets `answer` close it.
void whenOpen(Shown& shown, std::function<void(QFileDialog&)> answer)
{
    QTimer::singleShot(0, [&shown, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown.title = dialog->windowTitle();
        shown.prompt = dialog->labelText(QFileDialog::Accept);
        shown.folder = dialog->directory().absolutePath();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            shown.labels << label->text();
        shown.mode = dialog->fileMode();
        shown.acceptMode = dialog->acceptMode();
        shown.filters = dialog->nameFilters();
        shown.selected = dialog->selectedFiles();
        answer(*dialog);
    });
}

} // namespace

TEST(QtFileDialogs, TheOpenPanelShowsTheRequestAndDismissingItAnswersNothing)
{
    const QString start = QDir(TestEnvironment::home()).absolutePath();
    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz katalog do raportu");
    request.message = QStringLiteral("Zorbelin przeskanuje tylko wybrany katalog.");
    request.prompt = QStringLiteral("Skanuj");
    request.startFolder = start;
    request.chooseFolders = true;
    request.chooseFiles = false;
    Shown shown;
    whenOpen(shown, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(Platform::QtFileDialogs().open(request), std::nullopt);
    EXPECT_EQ(shown.title, request.title);
    EXPECT_EQ(shown.prompt, request.prompt);
    EXPECT_EQ(shown.folder, start);
    EXPECT_TRUE(shown.labels.contains(request.message));
    EXPECT_EQ(shown.mode, QFileDialog::Directory);
    EXPECT_EQ(shown.acceptMode, QFileDialog::AcceptOpen);
}

TEST(QtFileDialogs, TheSavePanelSuggestsTheNameAndAnswersTheChosenLocation)
{
    QDir folder(TestEnvironment::home());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Raporty")));
    folder.cd(QStringLiteral("Raporty"));
    Platform::SavePanelRequest request;
    request.title = QStringLiteral("Zapisz raport drzewa katalogów");
    request.message = QStringLiteral("Raport jest lokalnym plikiem HTML.");
    request.suggestedName = QStringLiteral("Zorbelin-TreeMap-Zdjęcia-1767225600.html");
    request.allowedSuffixes = { QStringLiteral("html") };
    request.startFolder = folder.absolutePath();
    Shown shown;
    // Through QDialog, where accepting is public; the dialog's own check still runs.
    whenOpen(shown, [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    EXPECT_EQ(Platform::QtFileDialogs().save(request), folder.filePath(request.suggestedName));
    EXPECT_EQ(shown.title, request.title);
    EXPECT_TRUE(shown.labels.contains(request.message));
    EXPECT_EQ(shown.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown.filters, QStringList { QStringLiteral("*.html") });
    EXPECT_EQ(shown.selected, QStringList { folder.filePath(request.suggestedName) });
}

TEST(QtFileDialogs, TheFileListWritesSizesAndDatesInTheProgramsLanguage)
{
    // The machine's locale in a test run is "C" or whatever the runner has; the program's own
    // is what counts.
    const QLocale before;
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    QDir folder(TestEnvironment::home());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Zdjęcia")));
    folder.cd(QStringLiteral("Zdjęcia"));
    const QString path = folder.filePath(QStringLiteral("grudzień.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1536, 'x'));
    file.flush();
    const QDateTime modified(QDate(2026, 12, 16), QTime(10, 30));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz pliki");
    request.startFolder = folder.absolutePath();
    request.chooseFiles = true;
    QString size;
    QString date;
    Shown shown;
    whenOpen(shown, [&](QFileDialog& dialog) {
        // What the list shows is what its view reads, through whatever model it is given.
        auto* files = dialog.findChild<QFileSystemModel*>();
        auto* view = dialog.findChild<QTreeView*>();
        if (files && view) {
            const QModelIndex source = files->index(path, 3);
            // The list gathers the files' facts on its own thread.
            QElapsedTimer waited;
            waited.start();
            while (!files->lastModified(source).isValid() && waited.elapsed() < 10'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
            const QModelIndex shownDate = proxy ? proxy->mapFromSource(source) : source;
            date = shownDate.data().toString();
            size = shownDate.siblingAtColumn(1).data().toString();
        }
        dialog.reject();
    });
    Platform::QtFileDialogs().open(request);
    QLocale::setDefault(before);
    EXPECT_EQ(date, polish.toString(modified, QLocale::ShortFormat));
    EXPECT_EQ(size, polish.formattedDataSize(1536));
}

// Asked for files and folders, the panel was one of files only: its button opened a selected
// folder instead of choosing it, so the shredder could never be given one. It chooses it, and
// a file still.
TEST(QtFileDialogs, AnOpenPanelForFilesAndFoldersChoosesASelectedFolder)
{
    QDir folder(TestEnvironment::home());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Niszczarka/Stare zdjęcia")));
    folder.cd(QStringLiteral("Niszczarka"));
    QFile file(folder.filePath(QStringLiteral("notatka.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz pliki lub foldery do zniszczenia");
    request.startFolder = folder.absolutePath();
    request.chooseFiles = true;
    request.chooseFolders = true;
    request.allowsMultipleSelection = true;
    for (const QString& name : { QStringLiteral("Stare zdjęcia"), QStringLiteral("notatka.txt") }) {
        Shown shown;
        whenOpen(shown, [&](QFileDialog& dialog) {
            dialog.selectFile(folder.filePath(name));
            static_cast<QDialog&>(dialog).accept();
            // A panel that went into the folder instead is still open.
            if (dialog.isVisible())
                dialog.reject();
        });
        EXPECT_EQ(Platform::QtFileDialogs().open(request), QStringList { folder.filePath(name) })
            << name.toStdString();
        EXPECT_EQ(shown.mode, QFileDialog::ExistingFiles);
    }
}
