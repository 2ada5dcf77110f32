/*
 * Builds the amber banner that asks for full disk access: make() sets a wrapping message and an
 * unlock button in a row, and Banner paints the rounded panel behind them.
 */
#include "Views3/Screens/Space/SpaceAccessBanner.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Space/SpaceButtons.h"
#include "Views3/ShellPainting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace SpaceAccessBanner
{
namespace
{

class Banner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = OV3::Palette::amber();
        fill.setAlphaF(0.14f);
        QColor edge = OV3::Palette::amber();
        edge.setAlphaF(0.4f);
        painter.setBrush(fill);
        painter.setPen(QPen(edge, 1));
        // A stroke is centred on its path, so without the inset its outer half would be cut off at
        // the widget's edge.
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(rect(), 1), 16));
    }
};

} // namespace

QWidget* make(const QString& message, std::function<void()> onGrantAccess, QWidget* parent)
{
    // The parent owns the banner; with a null parent the caller has to.
    auto* banner = new Banner(parent);
    banner->setObjectName(QStringLiteral("space-access-banner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    auto* text = ShellPainting::plainLabel(
        message, OV3Fonts::system(13).font, OV3::Palette::ink(), banner);
    text->setWordWrap(true);
    // The stretch gives the label all spare width, which keeps the button at the right.
    row->addWidget(text, 1);
    row->addWidget(SpaceButtons::primary(QStringLiteral("Odblokuj pełny dostęp"),
        QStringLiteral("lock.open"), std::move(onGrantAccess), banner));
    return banner;
}

} // namespace SpaceAccessBanner
