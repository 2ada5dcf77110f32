/*
 * Makes the fonts from two font families installed in system folders. A request for a font goes
 * through face(), which first registers the font files, then converts the design size to
 * typographic points and looks the font up in a per-thread cache. The named fonts at the end add a
 * second layer: they keep one finished OV3Font for the life of the process. The list of files that
 * failed to register is filled in the same single pass and can be read through missingFiles().
 */
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <map>
#include <mutex>
#include <tuple>

namespace OV3Fonts
{

namespace
{

// File names are appended directly to both folders, so the closing slash has to stay.
const QString interFolder = QStringLiteral("/usr/share/fonts/opentype/inter/");
const QString dejaVuFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

QStringList fontFiles()
{
    QStringList files;
    for (const char* face : { "Regular", "Medium", "SemiBold", "Bold", "ExtraBold", "Black" })
        files << interFolder + QStringLiteral("Inter-%1.otf").arg(QLatin1String(face));
    files << dejaVuFolder + QStringLiteral("DejaVuSansMono.ttf")
          << dejaVuFolder + QStringLiteral("DejaVuSansMono-Bold.ttf");
    return files;
}

const QStringList& registration()
{
    // The list is written only inside call_once. Other threads that arrive meanwhile wait for it
    // to finish, so they read a complete list that no longer changes.
    static QStringList missing;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const QString& file : fontFiles()) {
            // Qt returns -1 when it cannot load a font file. The file is noted and the loop goes
            // on, so one missing weight does not keep the others from being registered.
            if (QFontDatabase::addApplicationFont(file) < 0)
                missing << file;
        }
    });
    return missing;
}

// Qt sizes fonts in typographic points through the screen's logical resolution; the design
// counts one point as one device-independent pixel.
qreal fontPointsFor(qreal points)
{
    // At 96 dpi a design size of 16 becomes 16 * 72 / 96 = 12 typographic points, which Qt draws
    // 16 pixels high. Without a screen, 96 dpi is assumed.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return points * 72.0 / dpi;
}

QFont face(const QString& family, qreal points, QFont::Weight weight)
{
    // Registration has to come before the font is made, or the family name may not resolve to the
    // files listed above.
    registration();
    // Each font is made once and handed out as copies of it: a copy shares the loaded faces,
    // which a font made anew for a paint would look up again, and load again once the font
    // cache has let them go between two passes of a live screen. Font caches are per thread.
    const qreal size = fontPointsFor(points);
    thread_local std::map<std::tuple<QString, qreal, int>, QFont> made;
    // The key holds the converted size, so a changed screen resolution leads to a new entry
    // instead of a font of the old size.
    const auto key = std::make_tuple(family, size, int(weight));
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    QFont font(family);
    font.setPointSizeF(size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    made.emplace(key, font);
    return font;
}

} // namespace

QStringList missingFiles()
{
    return registration();
}

OV3Font system(qreal points, QFont::Weight weight, bool tabularDigits)
{
    return { face(QStringLiteral("Inter"), points, weight), tabularDigits };
}

OV3Font monospaced(qreal points, QFont::Weight weight)
{
    // A monospaced face already gives its digits equal widths, so the flag stays false.
    return { face(QStringLiteral("DejaVu Sans Mono"), points, weight), false };
}

} // namespace OV3Fonts

namespace OV3::Font2
{

const OV3Font& heroTitle()
{
    static const OV3Font font = OV3Fonts::system(35, QFont::ExtraBold);
    return font;
}

const OV3Font& verdictTitle()
{
    static const OV3Font font = OV3Fonts::system(40, QFont::ExtraBold);
    return font;
}

const OV3Font& resultsTitle()
{
    static const OV3Font font = OV3Fonts::system(36, QFont::ExtraBold);
    return font;
}

const OV3Font& screenTitle()
{
    static const OV3Font font = OV3Fonts::system(27, QFont::ExtraBold);
    return font;
}

const OV3Font& scanCounter()
{
    static const OV3Font font = OV3Fonts::system(56, QFont::ExtraBold, true);
    return font;
}

const OV3Font& ringValue()
{
    static const OV3Font font = OV3Fonts::system(40, QFont::ExtraBold, true);
    return font;
}

const OV3Font& subtitle()
{
    static const OV3Font font = OV3Fonts::system(16, QFont::Normal);
    return font;
}

const OV3Font& eyebrow()
{
    static const OV3Font font = OV3Fonts::system(11, QFont::ExtraBold);
    return font;
}

const OV3Font& rowTitle()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::Bold);
    return font;
}

const OV3Font& rowDetail()
{
    static const OV3Font font = OV3Fonts::system(13, QFont::Normal);
    return font;
}

const OV3Font& rowSize()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::ExtraBold, true);
    return font;
}

const OV3Font& cardStat()
{
    static const OV3Font font = OV3Fonts::system(28, QFont::ExtraBold, true);
    return font;
}

const OV3Font& button()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::Bold);
    return font;
}

const OV3Font& buttonSmall()
{
    static const OV3Font font = OV3Fonts::system(13, QFont::Bold);
    return font;
}

const OV3Font& badge()
{
    static const OV3Font font = OV3Fonts::system(10.5, QFont::ExtraBold);
    return font;
}

const OV3Font& sideItem()
{
    static const OV3Font font = OV3Fonts::system(13.5, QFont::DemiBold);
    return font;
}

const OV3Font& path()
{
    static const OV3Font font = OV3Fonts::monospaced(12);
    return font;
}

} // namespace OV3::Font2
