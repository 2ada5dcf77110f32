#include "Foundation/BrandLogoLocations.h"

#include <QCoreApplication>
#include <QDir>

QStringList brandLogoLocations()
{
    const QString resources
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
    return { QStringLiteral(":/logo.png"), QStringLiteral(":/icon.png"),
        resources + QStringLiteral("/logo.png"), resources + QStringLiteral("/icon.png"),
        QStringLiteral(":/Resources/logo.png"), QStringLiteral(":/Resources/icon.png") };
}
