/*
 * Checks the shape of the text here and leaves the range check to Qt's conversion.
 */
#include "Foundation/DecimalInteger.h"

#include <QString>

#include <algorithm>

std::optional<qint64> decimalInteger(QStringView text)
{
    const QStringView digits
        = text.startsWith(u'+') || text.startsWith(u'-') ? text.sliced(1) : text;
    // Qt's parser skips surrounding spaces, so they are refused beforehand; a lone "-" leaves no
    // digits and fails too.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toString().toLongLong(&ok, 10);
    // Out of range, such as 9223372036854775808.
    if (!ok)
        return std::nullopt;
    return value;
}
