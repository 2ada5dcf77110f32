/*
 * Builds the Polish texts of a delete confirmation from a count, a size and two flags. The count
 * and size form one phrase that goes into each title, and the flags choose among three wordings.
 * The destructive field keeps its default of true in all of them.
 */
#include "Foundation/OVConfirmCopy.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3PluralForm.h"

namespace OVConfirmCopy
{

// A count of 0 is not refused: with 0 bytes the phrase is "0 plików (0 KB)".
Copy make(qint64 count, qint64 bytes, bool hardDelete, bool hasMixedHardDelete)
{
    // The count is written in plain digits here, unlike the grouped counts elsewhere.
    const QString what = QString::number(count) + u' ' + ov3PluralForm(count, OV3Nouns::files)
        + QStringLiteral(" (") + OV3::Format::fileSize(bytes) + u')';
    if (hardDelete) {
        return { QStringLiteral("Usunąć trwale ") + what + u'?',
            QStringLiteral("Te pliki zostaną usunięte TRWALE i NIE da się ich przywrócić - "
                           "opróżnienie Kosza jest nieodwracalne."),
            QStringLiteral("Usuń trwale") };
    }
    // With 3 files, 5,400,000 bytes and a Polish user locale this reads "Przenieść 3 pliki (5,4
    // MB) do Kosza?".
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
