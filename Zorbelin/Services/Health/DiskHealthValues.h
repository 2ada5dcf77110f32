#pragma once

#include "Platform/PropertyList.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// How the disk scan reads the loosely typed values of the two disk tools. Each takes a
// decoded value that may be none and gives none for none or a type it does not handle.
namespace DiskHealthValues
{

// Text lower-cased (not trimmed): "yes", "tak", "true" and "no", "nie", "false"; a boolean
// as itself.
std::optional<bool> boolFromYesNo(const Platform::PlistValue& value);
// An integer; a whole real that fits; or text's numeric characters joined (signs,
// separators and points fall away, so "1,234" is 1234), which must be ASCII digits.
std::optional<qint64> intFromAny(const Platform::PlistValue& value);
// As intFromAny for unsigned 64 bits, negatives none; text is trimmed first, and text
// starting "0x" (any case) is hexadecimal.
std::optional<quint64> uintFromAny(const Platform::PlistValue& value);

// A SMART counter kept whole under its key or split into 32-bit halves under key_0 (low)
// and key_1 (high); none when a half is not below 2^32 or the result not below 2^63.
std::optional<quint64> smartUIntValue(const Platform::PlistValue& smart, const QString& baseKey);
// The counter from an information dictionary's nested SMART dictionary, signed.
std::optional<qint64> smartIntValue(const Platform::PlistValue& info, const QString& baseKey);

// The SMART dictionary inside a disk's information dictionary.
inline const QString smartDictionaryKey
    = QStringLiteral("SMARTDeviceSpecificKeysMayVaryNotGuaranteed");

// Decoded JSON in the same value type: whole numbers stay integers, others are reals.
Platform::PlistValue fromJson(const QJsonValue& value);

} // namespace DiskHealthValues
