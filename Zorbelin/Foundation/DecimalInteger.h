#pragma once

#include <QStringView>

#include <optional>

// A whole decimal number as a tool prints one: an optional "+" or "-", then digits only, no
// spaces, within 64 signed bits; none for anything else.
std::optional<qint64> decimalInteger(QStringView text);
