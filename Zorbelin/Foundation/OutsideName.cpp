/*
 * Turns names from outside the program into text fit to show. fromBytes decodes UTF-8 and writes
 * each byte outside a well-formed sequence as \x and two hex digits. withVisibleDirectionControls
 * works on text already decoded and puts a bracketed short name in place of each direction
 * control. Neither calls the other, so a caller wanting both applies them in turn.
 */
#include "Foundation/OutsideName.h"

namespace OutsideName
{

namespace
{

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0 when none
// starts there: no overlong forms, no surrogates, nothing above U+10FFFF.
qsizetype wellFormedLength(QByteArrayView bytes)
{
    // Reading the lead byte needs at least one byte in the view; fromBytes calls only while i is
    // below the size.
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The lead narrows only the second byte: E0 needs A0 or more to rule out overlong forms,
        // ED 9F or less to rule out surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 begins at U+10000, the first code point that needs four bytes; F4 8F ends at
        // U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the input is malformed; this must come before the reads
    // below.
    if (bytes.size() < length)
        return 0;
    if (at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

QString fromBytes(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = wellFormedLength(bytes.sliced(i));
        if (length > 0) {
            i += length;
            continue;
        }
        // Appends the well-formed run before the bad byte: for 61 FF 62 it adds "a", the escape
        // \xFF follows, and start moves to the "b".
        name += QString::fromUtf8(bytes.sliced(start, i - start));
        const auto byte = static_cast<unsigned char>(bytes[i]);
        name += QLatin1String("\\x");
        name += QLatin1Char(kHexDigits[byte >> 4]);
        name += QLatin1Char(kHexDigits[byte & 0xF]);
        // Only one byte is passed over, so decoding resumes right after it: E2 82 41 gives
        // \xE2\x82A.
        start = ++i;
    }
    name += QString::fromUtf8(bytes.sliced(start));
    return name;
}

const char* directionControlName(char16_t c)
{
    switch (c) {
    case u'\u061C':
        return "ALM";
    case u'\u200E':
        return "LRM";
    case u'\u200F':
        return "RLM";
    case u'\u202A':
        return "LRE";
    case u'\u202B':
        return "RLE";
    case u'\u202C':
        return "PDF";
    case u'\u202D':
        return "LRO";
    case u'\u202E':
        return "RLO";
    case u'\u2066':
        return "LRI";
    case u'\u2067':
        return "RLI";
    case u'\u2068':
        return "FSI";
    case u'\u2069':
        return "PDI";
    default:
        return nullptr;
    }
}

QString withVisibleDirectionControls(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        // Each control fits one UTF-16 unit, so surrogate pairs pass through unchanged. U+202E
        // becomes "RLO" in angle brackets and no longer reorders the text after it.
        if (const char* control = directionControlName(c.unicode()))
            shown += QChar(0x27E8) + QLatin1String(control) + QChar(0x27E9);
        else
            shown += c;
    }
    return shown;
}

} // namespace OutsideName
