#include "Services/Core/WorkspaceOpening.h"

#include <QDir>
#include <QUrl>

namespace
{

class NoNotice : public OpenFailureNotice
{
public:
    void tell(const QString&, const QString&) override { }
};

QString whereItIs(const QString& path)
{
    return QStringLiteral("Znajdziesz go tutaj: ") + QDir::toNativeSeparators(path);
}

} // namespace

template <> std::shared_ptr<OpenFailureNotice> Platform::Seam<OpenFailureNotice>::makeDefault()
{
    return std::make_shared<NoNotice>();
}

namespace WorkspaceOpening
{

bool openFile(Platform::Workspace& workspace, const QString& path)
{
    if (workspace.openUrl(QUrl::fromLocalFile(path)))
        return true;
    OpenFailureNotice::shared().tell(QStringLiteral("Nie udało się otworzyć pliku"),
        QStringLiteral("Żaden program nie otworzył pliku. ") + whereItIs(path));
    return false;
}

bool revealFile(Platform::Workspace& workspace, const QString& path)
{
    if (workspace.revealFile(path))
        return true;
    OpenFailureNotice::shared().tell(QStringLiteral("Nie udało się pokazać pliku"),
        QStringLiteral("Menedżer plików nie pokazał pliku. ") + whereItIs(path));
    return false;
}

} // namespace WorkspaceOpening
