#pragma once

#include <QJsonValue>

#include <optional>

// A JSON number read as an integer as strictly as the standard decoders read one: a whole
// number that fits 64 signed bits; none for fractions, text, booleans or a missing value.
std::optional<qint64> integerOf(const QJsonValue& value);
