/*
 * Turns loosely typed tool output into numbers, booleans and property-list values, giving none
 * where a value can't be read exactly. Text numbers go through two parsers that refuse overflow
 * instead of wrapping. The SMART readers build on uintFromAny: smartUIntValue joins a split
 * counter, and smartIntValue finds the nested dictionary and narrows the result to signed.
 * fromJson brings JSON into the same value type, so these readers serve both tools. Nothing here
 * keeps state, so calls may come in any order.
 */
#include "Services/Health/DiskHealthValues.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace DiskHealthValues
{

using Platform::PlistValue;

namespace
{

// These are the first values that no longer fit, so tests against them use >=. The doubles are
// exact powers of two, while the largest 64-bit integers would round up when converted to double.
constexpr quint64 signedLimit = quint64(1) << 63;
constexpr quint64 halfLimit = quint64(1) << 32;
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

// The characters Unicode counts as numbers, which must all be ASCII digits to parse.
std::optional<quint64> decimalOfNumericCharacters(const QString& text)
{
    QString digits;
    // Whole code points are examined, so a digit outside the 16-bit range is recognised as a
    // number and then refused below by its surrogates, not silently dropped.
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (QChar::isNumber(code))
            digits.append(character);
    }
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar digit : std::as_const(digits)) {
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        const quint64 d = quint64(digit.unicode() - u'0');
        // The test comes before the multiplication because unsigned overflow would wrap unnoticed.
        // With value 1844674407370955161 the digit 5 still gives the maximum,
        // 18446744073709551615, while 6 is refused.
        if (value > (std::numeric_limits<quint64>::max() - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

std::optional<quint64> hexadecimal(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        // A value above the maximum shifted right by four would lose its top bits in the next
        // shift. Leading zeros cost nothing, so the limit is on the value and not on the digit
        // count.
        if (d < 0 || value > (std::numeric_limits<quint64>::max() >> 4))
            return std::nullopt;
        value = (value << 4) | quint64(d);
    }
    return value;
}

} // namespace

std::optional<bool> boolFromYesNo(const PlistValue& value)
{
    if (const auto flag = value.toBool())
        return flag;
    const auto text = value.toString();
    if (!text)
        return std::nullopt;
    const QString lower = text->toLower();
    if (lower == QStringLiteral("yes") || lower == QStringLiteral("tak")
        || lower == QStringLiteral("true"))
        return true;
    if (lower == QStringLiteral("no") || lower == QStringLiteral("nie")
        || lower == QStringLiteral("false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> intFromAny(const PlistValue& value)
{
    if (value.type() == PlistValue::Type::integer)
        return value.toInt64();
    if (value.type() == PlistValue::Type::real) {
        const double number = *value.toDouble();
        // Converting a double outside the target range is undefined in C++, so the range is
        // checked first. -2^63 is accepted and 2^63 is not; 3.0 gives 3 and 3.5 gives none.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -twoTo63
            || number >= twoTo63)
            return std::nullopt;
        return qint64(number);
    }
    if (const auto text = value.toString()) {
        const auto digits = decimalOfNumericCharacters(*text);
        if (!digits || *digits >= signedLimit)
            return std::nullopt;
        return qint64(*digits);
    }
    return std::nullopt;
}

std::optional<quint64> uintFromAny(const PlistValue& value)
{
    if (value.type() == PlistValue::Type::integer)
        return value.toUInt64();
    if (value.type() == PlistValue::Type::real) {
        const double number = *value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number || number < 0
            || number >= twoTo64)
            return std::nullopt;
        return quint64(number);
    }
    if (const auto text = value.toString()) {
        const QString trimmed = text->trimmed();
        // Without this branch "0x1F" would keep its numeric characters 0 and 1 and read as 1
        // instead of 31. A bare "0x" gives none.
        if (trimmed.toLower().startsWith(QStringLiteral("0x")))
            return hexadecimal(QStringView(trimmed).mid(2));
        return decimalOfNumericCharacters(trimmed);
    }
    return std::nullopt;
}

std::optional<quint64> smartUIntValue(const PlistValue& smart, const QString& baseKey)
{
    // A readable whole value wins over the halves and is returned without the 2^63 limit that
    // applies to the joined value.
    if (const auto whole = uintFromAny(smart[baseKey]))
        return whole;
    const auto low = uintFromAny(smart[baseKey + QStringLiteral("_0")]);
    const auto high = uintFromAny(smart[baseKey + QStringLiteral("_1")]);
    if (!low && !high)
        return std::nullopt;
    if ((low && *low >= halfLimit) || (high && *high >= halfLimit))
        return std::nullopt;
    // One missing half counts as zero. With both halves below 2^32 the sum can't pass 2^64 - 1;
    // high 1 and low 5 give 4294967301.
    const quint64 value = high.value_or(0) * halfLimit + low.value_or(0);
    if (value >= signedLimit)
        return std::nullopt;
    return value;
}

std::optional<qint64> smartIntValue(const PlistValue& info, const QString& baseKey)
{
    const PlistValue& smart = info[smartDictionaryKey];
    if (smart.type() != PlistValue::Type::dictionary)
        return std::nullopt;
    const auto value = smartUIntValue(smart, baseKey);
    // The limit is tested again because a value read whole may lie at or above 2^63.
    if (!value || *value >= signedLimit)
        return std::nullopt;
    return qint64(*value);
}

PlistValue fromJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return PlistValue::boolean(value.toBool());
    case QJsonValue::Double: {
        // The parser keeps a number written without fraction or exponent as an integer.
        const QVariant number = value.toVariant();
        // Going through double would round large whole numbers: 9007199254740993 would become
        // 9007199254740992.
        if (number.typeId() == QMetaType::LongLong)
            return PlistValue::integer(number.toLongLong());
        return PlistValue::real(value.toDouble());
    }
    case QJsonValue::String:
        return PlistValue::string(value.toString());
    case QJsonValue::Array: {
        PlistValue::Array items;
        for (const QJsonValue& item : value.toArray())
            items.push_back(fromJson(item));
        return PlistValue::array(std::move(items));
    }
    case QJsonValue::Object: {
        PlistValue::Dictionary entries;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            entries.emplace_back(it.key(), fromJson(it.value()));
        return PlistValue::dictionary(std::move(entries));
    }
    // Null and a missing member both become the default value, which the readers above treat as
    // nothing.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

} // namespace DiskHealthValues
