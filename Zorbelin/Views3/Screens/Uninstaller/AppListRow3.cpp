/*
 * Lays out and paints one application line straight onto the list's painter, and gives the texts
 * and hit areas that go with it. The tick area and the row proper are computed from the line's
 * rectangle alone, so painting and mouse handling that pass the same rectangle agree on where
 * things are. Painting works inwards from both edges: icon on the left, size and badge on the
 * right, and the name, version and date share what remains. It only reads the icon cache, so
 * loading icons is left to the list.
 */
#include "Views3/Screens/Uninstaller/AppListRow3.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3ObjectIconCache.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Foundation/ByteCountText.h"
#include "Services/FileWalk/RawPath.h"

#include <QLocale>
#include <QPainter>

namespace
{

// The horizontal measures are used from both ends of the row, so a change here also changes the
// width left for the name.
constexpr qreal kPadX = 14;
constexpr qreal kSpacing = 10;
constexpr qreal kIcon = 36;
constexpr qreal kLineGap = 1;

OV3Font nameFont()
{
    return OV3Fonts::system(13.5, QFont::Bold);
}

OV3Font detailFont()
{
    return OV3Fonts::system(11);
}

OV3Font sizeFont()
{
    return OV3Fonts::system(12, QFont::ExtraBold, true);
}

} // namespace

QRectF AppListRow3::tickRect(const QRectF& line)
{
    // For a line starting at x = 0 the area runs from x = 10 to x = 54 and is 65 points high,
    // leaving out the divider.
    return { line.left() + tickLead, line.top(), tickWidth, height - divider };
}

QRectF AppListRow3::rowRect(const QRectF& line)
{
    // The row begins where the tick area ends, so no point lies in both. The leading 10 points of
    // the line belong to neither.
    const qreal left = line.left() + tickLead + tickWidth;
    return { left, line.top(), line.right() - left, height };
}

QString AppListRow3::versionText() const
{
    return app->version ? QStringLiteral("Wersja ") + *app->version : QString();
}

QString AppListRow3::dateText() const
{
    if (!app->modificationDate)
        return {};
    // The date is taken after the change to local time; a moment shortly before or after midnight
    // could otherwise show the neighbouring day.
    return QStringLiteral("Modyfikacja: ")
        + QLocale().toString(app->modificationDate->toLocalTime().date(), QLocale::ShortFormat);
}

QString AppListRow3::sizeText() const
{
    return OV3::Format::fileSize(app->size);
}

QString AppListRow3::accessibleLabel() const
{
    // The parts follow the order name, version, Apple mark, size, and a missing version leaves no
    // empty place between commas.
    QStringList parts { OV3DisplayName::oneLine(app->name) };
    if (app->version)
        parts << versionText();
    if (app->isAppleSystem)
        parts << QStringLiteral("Apple");
    parts << sizeText();
    return parts.join(QStringLiteral(", "));
}

void AppListRow3::paint(QPainter& painter, const QRectF& line) const
{
    // The outer save and restore keep the pen and render hint of this line from reaching the next
    // one, which is drawn with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row = rowRect(line);
    const QRectF body(row.left(), row.top(), row.width(), height - divider);
    // Selection wins over hover.
    if (isSelected)
        painter.fillRect(body, OV3::withOpacity(OV3::a1(OV3::Theme::uninstaller), 0.12));
    else if (hoverProgress > 0)
        painter.fillRect(body, OV3Row::hoverFill(hoverProgress));
    painter.fillRect(QRectF(row.left(), row.top() + height - divider, row.width(), divider),
        OV3::rgb(255, 255, 255, 0.091));

    // An Apple application's box is not offered: drawn faded, as a disabled control.
    painter.save();
    // The inner save and restore limit the fading to the box; the rest of the line stays at full
    // strength.
    if (app->isAppleSystem)
        painter.setOpacity(0.4);
    OV3Check::paintBox(painter, tickRect(line), isChecked);
    painter.restore();

    const QRectF icon(body.left() + kPadX, body.center().y() - kIcon / 2, kIcon, kIcon);
    const QString path = FileWalk::RawPath::display(app->path);
    // On a cache miss the initials stand in, and a later repaint draws the icon once it has been
    // cached.
    if (const auto image = OV3ObjectIconCache::shared().object(path))
        painter.drawImage(icon, *image);
    else
        OV3ObjectIcon::paintInitials(painter, icon, app->name);

    // From the right: the size, then the badge, then the texts take what is left.
    qreal right = body.right() - kPadX;
    const OV3Font size = sizeFont();
    const QString sizeLabel = sizeText();
    // The label is measured before drawing because its width also decides where the badge or the
    // texts must end.
    const qreal sizeWidth = OV3Text::size(size, sizeLabel).width() + 1;
    painter.setPen(OV3::Palette::ink2());
    OV3Text::draw(painter, QRectF(right - sizeWidth, body.top(), sizeWidth, body.height()),
        Qt::AlignRight | Qt::AlignVCenter, size, sizeLabel);
    right -= sizeWidth + kSpacing;
    if (app->isAppleSystem) {
        const QString badge = QStringLiteral("Apple");
        const QSizeF badgeSize = OV3Badge::sizeFor(badge);
        OV3Badge::paint(painter,
            QRectF(QPointF(right - badgeSize.width(), body.center().y() - badgeSize.height() / 2),
                badgeSize),
            badge, OV3BadgeKind::warn);
        right -= badgeSize.width() + kSpacing;
    }
    // The flexible space before the badge and the size is at least 6 points.
    right -= 6 + kSpacing;

    const qreal left = icon.right() + kSpacing;
    // With the row from x = 54, its right edge at 400 and a size label 51 wide, the texts start at
    // 114 and end at 309, so 195 points remain without a badge. In a very narrow row the result is
    // held at zero instead of going negative.
    const qreal width = std::max<qreal>(0, right - left);
    struct TextLine {
        QString text;
        OV3Font font;
        QColor color;
    };
    QList<TextLine> lines { { app->name, nameFont(), OV3::Palette::ink() } };
    if (app->version)
        lines.append({ versionText(), detailFont(), OV3::Palette::ink3() });
    if (app->modificationDate)
        lines.append({ dateText(), detailFont(), OV3::Palette::ink3() });
    qreal total = -kLineGap;
    for (const TextLine& text : lines)
        total += QFontMetricsF(text.font.font).height() + kLineGap;
    qreal y = body.center().y() - total / 2;
    for (const TextLine& text : lines) {
        const qreal lineHeight = QFontMetricsF(text.font.font).height();
        painter.setPen(text.color);
        // Each text is shortened with the metrics of the font it is drawn in, so it fits the width
        // worked out above.
        OV3Text::draw(painter, QRectF(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            text.font, OV3DisplayName::fitted(text.text, QFontMetricsF(text.font.font), width));
        y += lineHeight + kLineGap;
    }
    painter.restore();
}
