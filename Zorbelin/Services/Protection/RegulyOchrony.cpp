#include "Services/Protection/RegulyOchrony.h"

#include <QStringList>

namespace RegulyOchrony
{

bool bezpiecznyDoUsuniecia(const QString& sciezka)
{
    static const QStringList systemowe { QStringLiteral("/System/"), QStringLiteral("/usr/"),
        QStringLiteral("/bin/"), QStringLiteral("/sbin/"), QStringLiteral("/Library/Apple/"),
        QStringLiteral("/private/var/db/"), QStringLiteral("/Applications/Safari.app") };
    for (const QString& poczatek : systemowe) {
        if (sciezka.startsWith(poczatek))
            return false;
    }
    return sciezka.size() > 1;
}

const QHash<QString, QString>& identyfikatoryPrzegladarek()
{
    static const QHash<QString, QString> tabela {
        { QStringLiteral("Chrome"), QStringLiteral("com.google.Chrome") },
        { QStringLiteral("Chrome Beta"), QStringLiteral("com.google.Chrome.beta") },
        { QStringLiteral("Brave"), QStringLiteral("com.brave.Browser") },
        { QStringLiteral("Edge"), QStringLiteral("com.microsoft.edgemac") },
        { QStringLiteral("Vivaldi"), QStringLiteral("com.vivaldi.Vivaldi") },
        { QStringLiteral("Opera"), QStringLiteral("com.operasoftware.Opera") },
        { QStringLiteral("Chromium"), QStringLiteral("org.chromium.Chromium") },
    };
    return tabela;
}

QString sciezkaWlasciciela(const QString& sciezka)
{
    const qsizetype koniec = sciezka.indexOf(QStringLiteral(".app/"));
    return koniec < 0 ? sciezka : sciezka.left(koniec + 4);
}

QByteArray sciezkaWlascicielaBajty(const QByteArray& sciezka)
{
    const qsizetype koniec = sciezka.indexOf(".app/");
    return koniec < 0 ? sciezka : sciezka.left(koniec + 4);
}

} // namespace RegulyOchrony
