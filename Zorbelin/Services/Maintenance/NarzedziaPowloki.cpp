/*
 * Turns tool paths and free text into words that can be pasted into a shell command line.
 */
#include "Services/Maintenance/NarzedziaPowloki.h"

#include <QRegularExpression>

namespace NaprawaInternetu
{

namespace
{

std::optional<QString> slowoSciezki(const std::optional<QString>& sciezka)
{
    // A path that is not absolute is refused, because the shell would look a bare name up in PATH.
    if (!sciezka || !sciezka->startsWith(u'/'))
        return std::nullopt;
    static const QRegularExpression zwykla(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (zwykla.match(*sciezka).hasMatch())
        return *sciezka;
    return slowoPowloki(*sciezka);
}

} // namespace

std::optional<QString> narzedzie(const Platform::ToolPaths& narzedzia, const QString& macPath)
{
    return slowoSciezki(narzedzia.tool(macPath));
}

std::optional<QString> wlasneNarzedzie(const Platform::ToolPaths& narzedzia, const QString& nazwa)
{
    return slowoSciezki(narzedzia.ownTool(nazwa));
}

QString slowoPowloki(const QString& tekst)
{
    QString cytat = tekst;
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    cytat.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + cytat + u'\'';
}

bool narzedzieWykonywalne(const Platform::ToolPaths& narzedzia, const QString& macPath)
{
    const std::optional<QString> sciezka = narzedzia.tool(macPath);
    return sciezka && narzedzia.isExecutable(*sciezka);
}

} // namespace NaprawaInternetu
