/*
 * Builds a tile from an orb, a title that paints itself and a value text, and computes how wide it
 * must be for its texts. Face arranges the parts and is handed to the task card as its content,
 * along with the action. The tile keeps a pointer to the value text inside the Face and reads
 * text, colour and font back from it, so these are not stored twice.
 */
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
    // Built on first use and shared by the title's painting, its line height and the width
    // calculation, so that they agree.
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
        // Neutral leaves the switch for the fallback colour below.
        break;
    }
    return OV3::Palette::ink2();
}

// The title on one line, shrunk to 85 % at most and elided beyond that.
class TitleLine : public QWidget
{
public:
    explicit TitleLine(const QString& text, QWidget* parent)
        : QWidget(parent)
        , text_(text)
    {
        // The Ignored policy lets the layout make the title narrower than its text, which is
        // fitted when painted.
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
    // A value of two lines in a narrow tile gives way as the title does, rather than losing
    // the end of a line.
    value->setMinimumScale(OV3StatTile::kTitleMinimumScale);
    // Two lines are always kept for the value, so the tiles of a row line up.
    const OV3Font font = valueFontFor(tone);
    // Two line heights and the one leading between them, rounded up: 16 and 0.5 give 33.
    value->setMinimumHeight(
        int(std::ceil(2 * OV3Text::lineHeight(font) + QFontMetricsF(font.font).leading())));
    return value;
}

} // namespace

// Takes the wider of the title at its smallest size and the longest value line at full size, then
// adds the fixed parts, 2 * 22 + 56 + 14 = 114. A widest text of 100.4 gives 114 + 101 + 1 = 216;
// short texts end at kNarrowestWidth, 170.
qreal OV3StatTile::widthForWholeText(const QString& title, const QString& value, Tone tone)
{
    QFont smallest = titleFont().font;
    smallest.setPointSizeF(smallest.pointSizeF() * kTitleMinimumScale);
    qreal text = QFontMetricsF(smallest).horizontalAdvance(title);
    const QFontMetricsF valueMetrics(valueFontFor(tone).font);
    for (const QString& line : value.split(QLatin1Char('\n')))
        text = std::max(text, valueMetrics.horizontalAdvance(line));
    // A point of slack: a shrunk font's advance is not exactly proportional to its size.
    return std::max(kNarrowestWidth, 2 * kPaddingX + kOrbSize + kSpacing + std::ceil(text) + 1);
}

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
        column->addWidget(new TitleLine(title, this));
        // makeValue() creates the text without a parent; from here the Face owns it.
        value->setParent(this);
        column->addWidget(value);
        row->addLayout(column, 1);
        setMinimumHeight(int(kMinHeight));
    }

    int heightForWidth(int width) const override
    {
        // The value may wrap, so the height depends on the width, but it does not go below
        // kMinHeight.
        return std::max(int(kMinHeight), layout()->heightForWidth(width));
    }
    bool hasHeightForWidth() const override { return true; }
};

// The Face has to exist when the base class is constructed, before the tile's own members, so the
// value text is looked up afterwards through content(). The title is a TitleLine and does not
// match the search; another OV3TextBlock added to the Face could be found in place of the value.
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
