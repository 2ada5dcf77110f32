#pragma once

#include "DesignSystem3/Surfaces/OV3TaskCard.h"
#include "DesignSystem3/Theme/OV3Styles.h"

#include <QString>

#include <functional>

class OV3TextBlock;

// A clickable summary tile: an orb with its symbol, a one-line title and a status value of
// up to two lines whose colour and weight say how urgent it is, on a task card.
class OV3StatTile : public OV3TaskCard
{
    Q_OBJECT
public:
    enum class Tone { neutral, warn, bad };

    static constexpr qreal kOrbSize = 56;
    static constexpr qreal kSpacing = 14;
    static constexpr qreal kPaddingX = 22;
    static constexpr qreal kPaddingY = 18;
    static constexpr qreal kMinHeight = 96;
    static constexpr qreal kTitleMinimumScale = 0.85;

    OV3StatTile(OV3::OrbStyle style, const QString& systemImage, const QString& title,
        const QString& value, Tone tone, const QString& accessibility, std::function<void()> action,
        QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString value() const;
    Tone tone() const { return tone_; }
    OV3::OrbStyle style() const { return style_; }
    QString systemImage() const { return systemImage_; }
    QColor valueColor() const;
    QFont valueFont() const;

    // The narrowest a tile may be: its orb and paddings and, beside the orb, as much room again
    // for the title, which shrinks and then is cut short to fit.
    static constexpr qreal kNarrowestWidth = 2 * kPaddingX + kOrbSize + kSpacing + kOrbSize;
    // The narrowest a tile may be with its title whole at its smallest size and each line of
    // its value whole.
    static qreal widthForWholeText(const QString& title, const QString& value, Tone tone);

private:
    class Face;

    OV3::OrbStyle style_;
    QString systemImage_;
    QString title_;
    Tone tone_;
    OV3TextBlock* value_;
};
