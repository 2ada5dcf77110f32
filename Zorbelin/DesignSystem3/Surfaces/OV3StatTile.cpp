#include "DesignSystem3/Surfaces/OV3StatTile.h"

#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

const OV3Font& titleFont()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::Bold);
    return font;
}

OV3Font valueFontFor(OV3StatTile::Tone tone)
{
    return OV3Fonts::system(
        13, tone == OV3StatTile::Tone::neutral ? QFont::Normal : QFont::DemiBold);
}

QColor valueColorFor(OV3StatTile::Tone tone)
{
    switch (tone) {
    case OV3StatTile::Tone::warn:
        return OV3::Palette::vWarn();
    case OV3StatTile::Tone::bad:
        return OV3::Palette::vBad();
    case OV3StatTile::Tone::neutral:
        break;
    }
    return OV3::Palette::ink2();
}

// The title on one line, shrunk to 85 % at most and elided beyond that.
class TitleLine : public QWidget
{
public:
    static QString shownAt(const QString& text, qreal width)
    {
        const QFont fitted
            = OV3Text::shrunkToFit(titleFont().font, text, width, OV3StatTile::kTitleMinimumScale);
        return QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, width);
    }
    bool isWhole() const { return shownAt(text_, width()) == text_; }

    explicit TitleLine(const QString& text, QWidget* parent)
        : QWidget(parent)
        , text_(text)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(OV3Text::lineHeight(titleFont()))));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(OV3::Palette::ink());
        OV3Text::drawFittedLine(painter, QRectF(rect()), titleFont().font, text_);
    }

private:
    QString text_;
};

OV3TextBlock* makeValue(const QString& text, OV3StatTile::Tone tone)
{
    auto* value = new OV3TextBlock(text, valueFontFor(tone), valueColorFor(tone));
    value->setMaxLines(2);
    // Two lines are always kept for the value, so the tiles of a row line up.
    const OV3Font font = valueFontFor(tone);
    value->setMinimumHeight(
        int(std::ceil(2 * OV3Text::lineHeight(font) + QFontMetricsF(font.font).leading())));
    return value;
}

} // namespace

class OV3StatTile::Face : public QWidget
{
public:
    Face(OV3::OrbStyle style, const QString& systemImage, const QString& title, OV3TextBlock* value)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(int(kPaddingX), int(kPaddingY), int(kPaddingX), int(kPaddingY));
        row->setSpacing(int(kSpacing));
        row->addWidget(
            new OV3Orb(style, kOrbSize, systemImage, 0.44, false, {}, this), 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        auto* titleLine = new TitleLine(title, this);
        titleLine->setObjectName(QStringLiteral("tile-title"));
        column->addWidget(titleLine);
        value->setParent(this);
        column->addWidget(value);
        row->addLayout(column, 1);
        setMinimumHeight(int(kMinHeight));
    }

    int heightForWidth(int width) const override
    {
        return std::max(int(kMinHeight), layout()->heightForWidth(width));
    }
    bool hasHeightForWidth() const override { return true; }
};

OV3StatTile::OV3StatTile(OV3::OrbStyle style, const QString& systemImage, const QString& title,
    const QString& value, Tone tone, const QString& accessibility, std::function<void()> action,
    QWidget* parent)
    : OV3TaskCard(std::move(action), new Face(style, systemImage, title, makeValue(value, tone)), 0,
        0, 20, parent)
    , style_(style)
    , systemImage_(systemImage)
    , title_(title)
    , tone_(tone)
    , value_(content()->findChild<OV3TextBlock*>())
    , titleLine_(content()->findChild<QWidget*>(QStringLiteral("tile-title")))
{
    setAccessibleName(accessibility);
    setMinimumHeight(int(kMinHeight));
}

QString OV3StatTile::value() const
{
    return value_->text();
}

QColor OV3StatTile::valueColor() const
{
    return value_->color();
}

QFont OV3StatTile::valueFont() const
{
    return value_->designFont().font;
}

void OV3StatTile::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    auto* row = static_cast<QHBoxLayout*>(content()->layout());
    const int side = int(compact ? kCompactPaddingX : kPaddingX);
    row->setContentsMargins(side, int(kPaddingY), side, int(kPaddingY));
    row->setSpacing(int(compact ? kCompactSpacing : kSpacing));
}

qreal OV3StatTile::widthForWholeTitle(const QString& title, bool compact)
{
    QFont smallest = titleFont().font;
    smallest.setPointSizeF(smallest.pointSizeF() * kTitleMinimumScale);
    qreal needed = std::ceil(QFontMetricsF(smallest).horizontalAdvance(title));
    // The size is stepped from the ratio, and hinting does not follow it exactly: the width
    // is widened until the title really is drawn whole there.
    while (TitleLine::shownAt(title, needed) != title)
        needed += 1;
    const qreal around
        = compact ? 2 * kCompactPaddingX + kCompactSpacing : 2 * kPaddingX + kSpacing;
    return std::max(compact ? 0 : kNarrowestWidth, around + kOrbSize + needed);
}

bool OV3StatTile::isTitleWhole() const
{
    return static_cast<const TitleLine*>(titleLine_)->isWhole();
}

QStringList OV3StatTile::valueLines() const
{
    return value_->lines();
}
