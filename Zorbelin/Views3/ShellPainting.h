#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;
class QRectF;
class QPushButton;
class QWidget;

// Small shared pieces of the shell's own widgets.
namespace ShellPainting
{

// Inter at a size and weight, the face of every text; one point is one device-independent
// pixel, as the design counts it.
QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
// The font made smaller, down to minimumScale of its size, until text fits width; a text
// that still does not fit is elided by whoever draws it.
QFont shrunkToFit(const QFont& font, const QString& text, double width, double minimumScale);
// Draws one line in rect, shrunk to 85 % at most and elided at the end beyond that.
void drawFittedLine(QPainter& painter, const QRectF& rect, const QFont& font, const QString& text);
// A label that never renders rich text: texts from outside must show as written.
QLabel* plainLabel(
    const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
// A flat push button in the shell's glass look; `primary` fills it with the accent.
QPushButton* button(const QString& title, bool primary, QWidget* parent = nullptr);
// The rounded, hairlined panel a sheet sits on.
void drawSheetPanel(QPainter& painter, const QRect& rect);

} // namespace ShellPainting
