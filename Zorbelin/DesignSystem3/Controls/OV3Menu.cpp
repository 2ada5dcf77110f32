/*
 * A dark-styled menu that can be opened at a global point while being kept within its owner's
 * window.
 */
#include "DesignSystem3/Controls/OV3Menu.h"

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <algorithm>

OV3Menu::OV3Menu(QWidget* parent)
    : QMenu(parent)
{
    setFont(OV3Fonts::system(13).font);
    setStyleSheet(QStringLiteral(
        "QMenu { color: rgba(255,255,255,0.92); background: #2a2d36;"
        " border: 1px solid rgba(255,255,255,0.14); border-radius: 8px; padding: 5px; }"
        "QMenu::item { padding: 6px 14px; border-radius: 5px; }"
        "QMenu::item:selected { background: rgba(10,132,255,0.85); }"
        "QMenu::item:disabled { color: rgba(255,255,255,0.35); }"
        "QMenu::separator { height: 1px; background: rgba(255,255,255,0.14); margin: 5px 8px; }"));
}

void OV3Menu::popupInside(const QWidget& owner, const QPoint& at)
{
    const QWidget* window = owner.window();
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    const QSize size = sizeHint();
    QPoint place = at;
    // QRect::bottom is one less than top plus height, hence the 1. With the window ending at 800,
    // a 200-high menu at 700 would reach 900, so for a 30-high owner it moves to 470 and ends at
    // 670, the owner's top if the point was its lower edge.
    if (place.y() + size.height() > inside.bottom() + 1)
        place.setY(at.y() - owner.height() - size.height());
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow; a menu wider than the window starts at its left edge.
    place.setX(std::clamp(
        place.x(), inside.left(), std::max(inside.left(), inside.right() + 1 - size.width())));
    place.setY(std::clamp(
        place.y(), inside.top(), std::max(inside.top(), inside.bottom() + 1 - size.height())));
    popup(place);
}
