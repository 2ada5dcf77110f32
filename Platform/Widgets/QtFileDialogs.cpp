#include "Platform/Widgets/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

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

void prepare(
    QFileDialog& dialog, const QString& title, const QString& message, const QString& startFolder)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    addMessage(dialog, message);
}

} // namespace

std::optional<QStringList> QtFileDialogs::open(const OpenPanelRequest& request)
{
    QFileDialog dialog(frontWindow());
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
