#pragma once

#include "DesignSystem3/Controls/OV3ButtonStyleKind.h"

#include <QString>

#include <functional>
#include <optional>

class OV3Button;

// The screens' button at its own width, with an optional symbol before its title.
OV3Button* screenButton(const QString& title, std::optional<QString> symbol,
    OV3ButtonStyleKind kind, std::function<void()> action);
