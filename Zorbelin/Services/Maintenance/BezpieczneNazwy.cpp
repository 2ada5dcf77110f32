/*
 * Decides whether a name may be placed in a shell command, by checking its length and then each of
 * its characters.
 */
#include "Services/Maintenance/BezpieczneNazwy.h"

#include <QList>

namespace NaprawaInternetu
{

bool bezpiecznaNazwa(const QString& nazwa)
{
    // Counted in code points, so a character stored as a surrogate pair uses one of the 120
    // places, not two.
    const QList<uint> skalary = nazwa.toUcs4();
    if (skalary.isEmpty() || skalary.size() > 120)
        return false;
    for (const uint skalar : skalary) {
        if (skalar == u'\\' || skalar == u'\'' || skalar == u'"'
            || QChar::category(char32_t(skalar)) == QChar::Other_Control)
            return false;
    }
    return true;
}

bool bezpieczneUrzadzenie(const QString& nazwa)
{
    const QList<uint> skalary = nazwa.toUcs4();
    if (skalary.isEmpty() || skalary.size() > 24)
        return false;
    bool cyfra = false;
    for (const uint skalar : skalary) {
        const char32_t c = char32_t(skalar);
        if (QChar::isNumber(c))
            cyfra = true;
        else if (!QChar::isLetter(c))
            return false;
    }
    // "en0" passes, while "en" is refused for want of a digit.
    return cyfra;
}

} // namespace NaprawaInternetu
