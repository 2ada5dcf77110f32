/*
 * Hands files to the desktop and sends a Polish title and message to the registered notice when
 * that fails. A false result has therefore already been passed on, and a caller that reports it
 * again would tell the user twice.
 */
#include "Services/Core/WorkspaceOpening.h"

#include "Platform/FileSystem.h"

#include <QDir>
#include <QUrl>

namespace
{

class NoNotice : public OpenFailureNotice
{
public:
    void tell(const QString&, const QString&) override { }
    void confirm(const QString&, const QString&) override { }
};

QString whereItIs(const QString& path)
{
    return QStringLiteral("Znajdziesz go tutaj: ") + QDir::toNativeSeparators(path);
}

} // namespace

// Lets shared() be called before a window exists; both kinds of message are then dropped.
template <> std::shared_ptr<OpenFailureNotice> Platform::Seam<OpenFailureNotice>::makeDefault()
{
    return std::make_shared<NoNotice>();
}

namespace WorkspaceOpening
{

bool openFile(Platform::Workspace& workspace, const QString& path)
{
    // fromLocalFile keeps characters that mean something in a URL as part of the name: "a#1.txt"
    // does not lose "#1.txt" as a fragment.
    if (workspace.openUrl(QUrl::fromLocalFile(path)))
        return true;
    OpenFailureNotice::shared().tell(QStringLiteral("Nie udało się otworzyć pliku"),
        QStringLiteral("Żaden program nie otworzył pliku. ") + whereItIs(path));
    return false;
}

bool revealFile(Platform::Workspace& workspace, const QString& path)
{
    // A file manager asked to show what is gone shows its folder, or nothing, and says
    // nothing of it.
    if (!Platform::FileSystem::exists(path)) {
        OpenFailureNotice::shared().tell(QStringLiteral("Nie ma już tego elementu"),
            QStringLiteral("Został przeniesiony lub usunięty po skanowaniu: ")
                + QDir::toNativeSeparators(path)
                + QStringLiteral(". Sprawdź ponownie, żeby odświeżyć listę."));
        return false;
    }
    if (workspace.revealFile(path))
        return true;
    OpenFailureNotice::shared().tell(QStringLiteral("Nie udało się pokazać pliku"),
        QStringLiteral("Menedżer plików nie pokazał pliku. ") + whereItIs(path));
    return false;
}

} // namespace WorkspaceOpening
