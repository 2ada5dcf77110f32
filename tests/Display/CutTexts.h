#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// Texts a window shows that a user cannot read whole: a label narrower than its line, a
// wrapped text with fewer lines' room than it needs, a text the design system elided (unless
// it shows the whole text on hover), one whose widget reaches past what holds it (outside a
// scrolled area, where reaching past the visible part is what scrolling is for), and a text
// painted by other widgets past the clip it is drawn in or shortened with an ellipsis (a run
// of more than one word ending in one).
namespace CutTexts
{

// One line per cut text: its widget's class and name, what it shows and why it is cut.
QStringList in(QWidget& window);

} // namespace CutTexts
