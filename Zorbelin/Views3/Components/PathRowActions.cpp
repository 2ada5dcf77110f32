/*
 * Gives path rows their context menu and their background. The menu's entries call the same
 * reveal() and copy() that a screen can call directly, each holding its own copy of the path, so
 * the row may change or go while the menu is open.
 */
#include "Views3/Components/PathRowActions.h"

#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Workspace.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

namespace PathRowActions
{

QMenu* makeMenu(QWidget* parent, const QString& path)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Pokaż w Finderze"), menu, [path] { reveal(path); });
    menu->addAction(QStringLiteral("Kopiuj położenie pliku"), menu, [path] { copy(path); });
    return menu;
}

void reveal(const QString& path)
{
    Platform::workspace().revealFile(path);
}

void copy(const QString& path)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(path);
}

void paintBackground(QPainter& painter, const QRect& rect, qreal hover, bool divider)
{
    // For a rect at 0 that is 40 high with a divider, the fill covers rows 0 to 38 and the divider
    // row 39, so the two translucent colours never overlap.
    const QRect body = rect.adjusted(0, 0, 0, divider ? -dividerHeight : 0);
    if (hover > 0)
        painter.fillRect(body, OV3Row::hoverFill(hover));
    if (divider)
        painter.fillRect(
            QRect(rect.left(), rect.bottom() + 1 - dividerHeight, rect.width(), dividerHeight),
            OV3::rgb(255, 255, 255, 0.091));
}

} // namespace PathRowActions
