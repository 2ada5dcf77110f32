#include "Platform/Widgets/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>

#include <algorithm>

namespace Platform
{

namespace
{

// The program's window, brought to the front so the panel opens over it.
QWidget* frontWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->isWindow()) {
                window = candidate;
                break;
            }
        }
    }
    if (window) {
        window->raise();
        window->activateWindow();
    }
    return window;
}

// Qt's dialog has no place for a message, so it goes above the file list.
void addMessage(QFileDialog& dialog, const QString& message)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (message.isEmpty() || !grid)
        return;
    auto* label = new QLabel(message, &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
}

// Qt's file list writes sizes and dates in the machine's locale, which under a "C" or
// "POSIX" environment names no language and gives English months beside Polish labels.
// The program's own locale (QLocale's default) writes them as every other screen does.
class ProgramLocaleFiles : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case sizeColumn:
            if (files->isDir(source))
                return QIdentityProxyModel::data(index, role);
            return QLocale().formattedDataSize(files->size(source));
        case dateColumn: {
            const QDateTime modified = files->lastModified(source);
            if (!modified.isValid())
                return QIdentityProxyModel::data(index, role);
            return QLocale().toString(modified, QLocale::ShortFormat);
        }
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // QFileSystemModel's columns: name, size, kind, date modified.
    static constexpr int sizeColumn = 1;
    static constexpr int dateColumn = 3;
};

// Qt's panel chooses either files or one folder. Asked for both, it lists files, takes
// several, and its button also takes the folders selected: a double click still opens one.
class FilesAndFoldersPanel : public QFileDialog
{
public:
    FilesAndFoldersPanel(QWidget* parent, bool takesFolders)
        : QFileDialog(parent)
        , takesFolders_(takesFolders)
    {
    }

protected:
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (takesFolders_ && !chosen.isEmpty()
            && std::all_of(chosen.begin(), chosen.end(),
                [](const QString& path) { return QFileInfo::exists(path); })
            && std::any_of(chosen.begin(), chosen.end(),
                [](const QString& path) { return QFileInfo(path).isDir(); })) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    bool takesFolders_;
};

void prepare(
    QFileDialog& dialog, const QString& title, const QString& message, const QString& startFolder)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setProxyModel(new ProgramLocaleFiles(&dialog));
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    addMessage(dialog, message);
}

} // namespace

std::optional<QStringList> QtFileDialogs::open(const OpenPanelRequest& request)
{
    FilesAndFoldersPanel dialog(frontWindow(), request.chooseFiles && request.chooseFolders);
    prepare(dialog, request.title, request.message, request.startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.chooseFolders && !request.chooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                           : QFileDialog::ExistingFile);
    }
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    // Read-only is the Qt panel's one switch for its new-folder button (it also withholds
    // renaming and deleting, which an open panel has no business offering either).
    if (!request.canCreateFolders)
        dialog.setOption(QFileDialog::ReadOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QStringList chosen = dialog.selectedFiles();
    if (!request.allowsMultipleSelection)
        chosen = chosen.mid(0, 1);
    return chosen;
}

std::optional<QString> QtFileDialogs::save(const SavePanelRequest& request)
{
    QFileDialog dialog(frontWindow());
    prepare(dialog, request.title, request.message, request.startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.allowedSuffixes.isEmpty()) {
        QStringList patterns;
        for (const QString& suffix : request.allowedSuffixes)
            patterns << QStringLiteral("*.") + suffix;
        dialog.setNameFilter(patterns.join(u' '));
        dialog.setDefaultSuffix(request.allowedSuffixes.first());
    }
    dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace Platform
