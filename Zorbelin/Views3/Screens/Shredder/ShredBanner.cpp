/*
 * Assembles a notice in two steps: a surface is chosen and put edge to edge in the banner, then
 * one row of symbol, texts and close button goes into that surface's layout. Both surfaces end up
 * behind the same body and host pointers, so the row is built once for either kind. The text
 * blocks and the button are kept for the accessors, through which derived banners rewrite the
 * texts later.
 */
#include "Views3/Screens/Shredder/ShredBanner.h"

#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Material.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

constexpr qreal kRadius = 14;

// A red wash over the thin material, outlined in the same red.
class ShredWarningSurface : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = OV3Shapes::continuousRect(QRectF(rect()), kRadius);
        OV3Material::paintRegular(painter, this, shape);
        painter.fillPath(shape, OV3::rgb(224, 49, 49, 0.10));
        painter.setPen(QPen(OV3::rgb(224, 49, 49, 0.28), 1));
        // The outline runs half a pixel inside the edge so its 1-wide stroke is not cut off, and
        // its radius shrinks by the same amount, 14 to 13.5, to stay parallel to the fill.
        painter.drawPath(OV3Shapes::continuousRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5));
    }
};

} // namespace

ShredBanner::ShredBanner(Surface surface, const QString& symbol, const QColor& symbolColor,
    const QString& title, const QString& detail, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
{
    QWidget* body = nullptr;
    QBoxLayout* host = nullptr;
    if (surface == Surface::glass) {
        auto* card = new OV3GlassCard(kRadius, 0);
        host = card->contentLayout();
        body = card;
    } else {
        body = new ShredWarningSurface;
        // A plain QWidget has no layout of its own; zero margins leave the row's 16 and 12 as the
        // padding here.
        host = new QVBoxLayout(body);
        host->setContentsMargins(0, 0, 0, 0);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // body was made without a parent; adding it here hands it to the banner, which then deletes
    // it.
    outer->addWidget(body);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto* glyph = new SymbolGlyph(symbol, 16, symbolColor);
    glyph->setObjectName(QStringLiteral("banner-symbol"));
    line->addWidget(glyph, 0, Qt::AlignTop);
    title_ = OV3Stack::text(title, OV3Fonts::system(13.5, QFont::Bold), OV3::Palette::ink());
    title_->setObjectName(QStringLiteral("banner-title"));
    detail_ = OV3Stack::text(detail, OV3Fonts::system(12.5), OV3::Palette::ink2());
    detail_->setObjectName(QStringLiteral("banner-detail"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    line->addLayout(texts, 1);
    close_ = new OV3SymbolButton(
        QStringLiteral("xmark"), 10, QFont::Bold, OV3::Palette::ink3(), QSize(22, 22));
    close_->setObjectName(QStringLiteral("banner-close"));
    close_->setAccessibleName(QStringLiteral("Zamknij"));
    ovInstantTooltip(close_, QStringLiteral("Zamknij"), std::nullopt, 160);
    // The callback lives in the connection, and an empty one makes a click do nothing. The banner
    // does not hide itself.
    connect(close_, &QAbstractButton::clicked, this, [onDismiss = std::move(onDismiss)] {
        if (onDismiss)
            onDismiss();
    });
    line->addWidget(close_, 0, Qt::AlignVCenter);
    host->addLayout(line);
}
