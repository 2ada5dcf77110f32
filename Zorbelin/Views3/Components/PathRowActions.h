#pragma once

#include <QString>

class QMenu;
class QPainter;
class QRect;
class QWidget;

// What the rows of files and folders that a screen offers for the Trash share: the context
// menu that reveals the item in the file manager or copies its path, and the row's grey
// hover fill with its divider underneath.
namespace PathRowActions
{

constexpr int dividerHeight = 1;

// The two entries, for the path as it was when the menu opened; deletes itself on close.
QMenu* makeMenu(QWidget* parent, const QString& path);
// The stored place, unchecked: the file manager says so itself when it is gone.
void reveal(const QString& path);
void copy(const QString& path);
// The hover fill over rect without the divider, and the divider at its bottom when asked.
void paintBackground(QPainter& painter, const QRect& rect, qreal hover, bool divider);

} // namespace PathRowActions
