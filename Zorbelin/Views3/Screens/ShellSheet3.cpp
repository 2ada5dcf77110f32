/*
 * Builds a fixed-width card with a header row above an empty column, and paints the rounded glass
 * behind them. The header's ✕ button and close() both run the same stored callback; the sheet does
 * not hide or delete itself.
 */
#include "Views3/Screens/ShellSheet3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

ShellSheet3::ShellSheet3(
    const QString& title, int width, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , onClose_(std::move(onClose))
{
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 28);
    column->setSpacing(18);
    auto* header = new QHBoxLayout;
    if (!title.isEmpty())
        header->addWidget(
            new OV3TextBlock(title, OV3Fonts::system(20, QFont::Bold), OV3::Palette::ink()));
    // With an empty title the stretch stands alone in the header and still pushes the close button
    // to the trailing edge.
    header->addStretch(1);
    auto* closeButton = new OV3Button(
        QStringLiteral("✕"), std::nullopt, OV3ButtonStyleKind::ghostSmall(), false,
        [this] { onClose_(); }, this);
    closeButton->setObjectName(QStringLiteral("sheet-close"));
    closeButton->setAccessibleName(QStringLiteral("Zamknij"));
    closeButton->setFixedSize(34, 34);
    header->addWidget(closeButton);
    column->addLayout(header);
    body_ = new QVBoxLayout;
    body_->setSpacing(18);
    column->addLayout(body_);
}

void ShellSheet3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side, so the 1-wide outline falls wholly inside the widget instead
    // of being cut at its edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    painter.fillPath(shape, OV3::Palette::glass());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.drawPath(shape);
}
