/*
 * Creates a button with the fixed options the screens share, handing the symbol and the action on
 * by move.
 */
#include "Views3/Components/ScreenButton.h"

#include "DesignSystem3/Controls/OV3Button.h"

OV3Button* screenButton(const QString& title, std::optional<QString> symbol,
    OV3ButtonStyleKind kind, std::function<void()> action)
{
    return new OV3Button(title, std::move(symbol), kind, false, std::move(action));
}
