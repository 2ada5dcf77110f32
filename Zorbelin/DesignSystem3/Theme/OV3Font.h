#pragma once

#include <QFont>
#include <QStringList>

// A font of the design system: the face, and whether its digits are set in equal cells so
// that changing numbers do not shift (the face has no switch for tabular figures here).
struct OV3Font {
    QFont font;
    bool tabularDigits = false;
};

namespace OV3Fonts
{

// Registers Inter and DejaVu Sans Mono once; the files that could not be registered.
QStringList missingFiles();
// The system face (Inter) at a size in points, where one point is one device-independent
// pixel; "heavy" is QFont::ExtraBold.
OV3Font system(qreal points, QFont::Weight weight = QFont::Normal, bool tabularDigits = false);
// The monospaced face (DejaVu Sans Mono) for paths.
OV3Font monospaced(qreal points, QFont::Weight weight = QFont::Normal);

} // namespace OV3Fonts
