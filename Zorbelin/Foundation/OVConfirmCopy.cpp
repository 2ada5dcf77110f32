#include "Foundation/OVConfirmCopy.h"

#include "Foundation/ByteCountText.h"

namespace OVConfirmCopy
{

namespace
{

// The count is written in plain digits here, unlike the grouped counts elsewhere, and
// the remainders keep the count's sign, so zero and negative counts read "plików".
QString fileNoun(qint64 count)
{
    if (count == 1)
        return QStringLiteral("plik");
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    if (lastTwo >= 12 && lastTwo <= 14)
        return QStringLiteral("plików");
    if (last >= 2 && last <= 4)
        return QStringLiteral("pliki");
    return QStringLiteral("plików");
}

} // namespace

Copy make(qint64 count, qint64 bytes, bool hardDelete, bool hasMixedHardDelete)
{
    const QString what = QString::number(count) + u' ' + fileNoun(count) + QStringLiteral(" (")
        + OV3::Format::fileSize(bytes) + u')';
    if (hardDelete) {
        return { QStringLiteral("Usunąć trwale ") + what + u'?',
            QStringLiteral("Te pliki zostaną usunięte TRWALE i NIE da się ich przywrócić - "
                           "opróżnienie Kosza jest nieodwracalne."),
            QStringLiteral("Usuń trwale") };
    }
    const QString title = QStringLiteral("Przenieść ") + what + QStringLiteral(" do Kosza?");
    if (hasMixedHardDelete) {
        return { title,
            QStringLiteral("Uwaga: zaznaczyłeś też opróżnienie Kosza - ta zawartość zostanie "
                           "usunięta TRWALE i nie da się jej przywrócić. Pozostałe pliki trafią "
                           "do Kosza, więc można je przywrócić."),
            QStringLiteral("Przenieś do Kosza") };
    }
    return { title, QStringLiteral("Pliki trafią do Kosza - można je przywrócić."),
        QStringLiteral("Przenieś do Kosza") };
}

} // namespace OVConfirmCopy
