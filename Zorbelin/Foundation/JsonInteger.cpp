#include "Foundation/JsonInteger.h"

std::optional<qint64> integerOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    const qint64 integer = value.toInteger();
    // toInteger() answers 0 for fractions and for numbers beyond qint64.
    if (integer == 0 && number != 0)
        return std::nullopt;
    return integer;
}
