#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Small shared pieces of the shell's own widgets.
namespace ShellPainting
{

// Inter at a point size and weight, the face of every text.
QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
// A label that never renders rich text: texts from outside must show as written.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);
// A flat push button in the shell's glass look; `primary` fills it with the accent.
QPushButton* button(const QString& title, bool primary, QWidget* parent = nullptr);

} // namespace ShellPainting
