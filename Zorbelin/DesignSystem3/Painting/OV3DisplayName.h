#pragma once

#include <QFontMetricsF>
#include <QString>

// Names and paths that come from outside, made safe to draw on one line. A line break in a
// name would start a second line inside a one-line row, and a direction control (U+202E)
// would turn the name and everything drawn after it around; neither belongs to what the row
// shows. Every view that draws an outside name goes through here.
namespace OV3DisplayName
{

// Every line break (LF, CR, CR LF, NEL, U+2028, U+2029) as "⏎", every other control
// character (a tab, an escape) as a space, and every direction control shown by its name
// ("⟨RLO⟩"): a name that reverses itself would read as something it is not.
QString oneLine(const QString& text);

// The text between U+2068 and U+2069, so its direction stays inside: isolates the text
// opened are closed before the end, and a U+2069 it did not open is dropped, since it would
// close the outer isolate early.
QString isolated(const QString& text);

// One line, shortened to width with the mode (middle for paths) and isolated.
QString fitted(const QString& name, const QFontMetricsF& metrics, qreal width,
    Qt::TextElideMode mode = Qt::ElideRight);

// A path on one line, shortened in the middle to width, each component isolated on its
// own: a direction control in one folder's name leaves the names after it alone.
QString fittedPath(const QString& path, const QFontMetricsF& metrics, qreal width);

// The text for a tooltip, shown as it is written. A tooltip renders what looks like markup
// as rich text, so a name holding "<h1>" or "<img width=20000>" would become a heading or a
// picture as large as its name asks; such a text is handed over escaped, every other one
// unchanged.
QString toolTip(const QString& text);

} // namespace OV3DisplayName
