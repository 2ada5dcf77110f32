/*
 * Picks the Polish noun form from the count's last digits; the counted versions put the grouped
 * count and a space before it. The OV3Noun overloads turn their views into strings and follow the
 * same rule.
 */
#include "Foundation/OV3Plural.h"

#include "Foundation/OV3Format.h"
#include "Foundation/OV3PluralForm.h"

QString ov3PluralForm(qint64 n, const QString& one, const QString& few, const QString& many)
{
    if (n == 1)
        return one;
    // C++ remainders truncate towards zero, so no negative number reaches the `few` range.
    const qint64 lastDigit = n % 10;
    const qint64 lastTwo = n % 100;
    // 22 ends in 2 and takes few, while 12 and 112 fall in the 12 to 14 exception and take many.
    if (lastDigit >= 2 && lastDigit <= 4 && !(lastTwo >= 12 && lastTwo <= 14))
        return few;
    return many;
}

QString ov3Plural(qint64 n, const QString& one, const QString& few, const QString& many)
{
    return OV3::Format::count(n) + u' ' + ov3PluralForm(n, one, few, many);
}

QString ov3PluralForm(qint64 n, const OV3Noun& noun)
{
    return ov3PluralForm(n, noun.one.toString(), noun.few.toString(), noun.many.toString());
}

QString ov3Plural(qint64 n, const OV3Noun& noun)
{
    return OV3::Format::count(n) + u' ' + ov3PluralForm(n, noun);
}
