/*
 * Turns one release-notes item into a card: a tinted icon square on the left, title and detail
 * stacked on the right. The constructor resolves the item's tint kind to a colour and composes the
 * child widgets; the tile's own paintEvent draws just the card behind them.
 */
#include "Views3/Screens/Updates/WhatsNewTile.h"

#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Controls/OV3SystemColors.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace
{

// The item's symbol on a square of its tint at 12 %.
class TintedIcon : public QWidget
{
public:
    TintedIcon(QString symbol, QColor tint)
        : symbol_(std::move(symbol))
        , tint_(tint)
    {
        setFixedSize(38, 38);
        setAccessibleName(symbol_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), 10, 10);
        // One colour serves both layers: thinned to 0.12 for the square, at full strength for the
        // symbol on top.
        painter.fillPath(square, OV3::withOpacity(tint_, 0.12));
        Platform::Symbols::draw(painter, symbol_, QRectF(rect()), 17, QFont::Normal, tint_);
    }

private:
    QString symbol_;
    QColor tint_;
};

} // namespace

QColor whatsNewTintColor(WhatsNewTint tint)
{
    switch (tint) {
    case WhatsNewTint::blue:
        return OV3SystemColors::accent();
    case WhatsNewTint::accent:
        return OVDesignTokens::Color::accent();
    case WhatsNewTint::cyan:
        return OVDesignTokens::Color::cyan();
    case WhatsNewTint::success:
        return OVDesignTokens::Color::success();
    case WhatsNewTint::warning:
        return OVDesignTokens::Color::warning();
    }
    // Reached only by a value outside the listed enumerators, which then gets the same colour as
    // blue.
    return OV3SystemColors::accent();
}

WhatsNewTile::WhatsNewTile(const WhatsNewItem& item, QWidget* parent)
    : QWidget(parent)
    , id_(item.id)
{
    setObjectName(QStringLiteral("whats-new-item"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    // Top alignment keeps the icon level with the title when a long detail makes the row taller.
    row->addWidget(new TintedIcon(item.icon, whatsNewTintColor(item.tint)), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title
        = new OV3TextBlock(item.title, OV3Fonts::system(14, QFont::DemiBold), OV3::Palette::ink());
    title->setObjectName(QStringLiteral("item-title"));
    texts->addWidget(title);
    auto* detail = new OV3TextBlock(item.detail, OV3Fonts::system(12), OV3::Palette::ink2());
    detail->setObjectName(QStringLiteral("item-detail"));
    texts->addWidget(detail);
    row->addLayout(texts, 1);
}

// The same path is filled and then stroked, so the border follows the fill's edge exactly; the
// half-point inset keeps the one-point line inside the widget.
void WhatsNewTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(card, OVDesignTokens::Color::surfaceFill());
    painter.setPen(QPen(OVDesignTokens::Color::surfaceStroke(), 1));
    painter.drawPath(card);
}
