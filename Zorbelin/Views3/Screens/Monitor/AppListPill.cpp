/*
 * Paints a gradient capsule behind a text and an optional glyph, which setOpen switches between
 * the closed and the open state. The look is fixed at construction: it sets the text size, insets
 * and shadow, and decides whether a glyph exists at all, so later calls check the glyph for null.
 * The pill lets mouse events through to the widget beneath it.
 */
#include "Views3/Screens/Monitor/AppListPill.h"

#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

AppListPill::Look AppListPill::small()
{
    return { 11, QMargins(10, 5, 10, 5), std::nullopt, false };
}

AppListPill::Look AppListPill::withSymbol()
{
    return { 12, QMargins(12, 6, 12, 6),
        std::pair {
            QStringLiteral("list.bullet.rectangle.portrait"), QStringLiteral("chevron.up") },
        true };
}

AppListPill::AppListPill(Look look, QWidget* parent)
    : QWidget(parent)
    , look_(std::move(look))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look_.insets);
    row->setSpacing(6);
    if (look_.symbols) {
        glyph_ = new SymbolGlyph(look_.symbols->first, 11, Qt::white);
        glyph_->setWeight(QFont::Bold);
        row->addWidget(glyph_, 0, Qt::AlignVCenter);
    }
    text_ = OV3Stack::text({}, OV3Fonts::system(look_.textSize, QFont::Bold), Qt::white);
    text_->setMaxLines(1);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (look_.shadow) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        QColor color = OV3::Palette::blue();
        color.setAlphaF(0.35f);
        shadow->setColor(color);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 3);
        setGraphicsEffect(shadow);
    }
    // The flag is already false, but the text is still empty, so the early return in setOpen does
    // not apply and the first text is set.
    setOpen(false);
}

void AppListPill::setOpen(bool open)
{
    // Every pass of the monitor tells the pill again where its list stands.
    if (open == open_ && !text_->text().isEmpty())
        return;
    open_ = open;
    text_->setText(open ? QStringLiteral("Zwiń listę") : QStringLiteral("Pokaż aplikacje"));
    if (glyph_)
        glyph_->setSymbol(open ? look_.symbols->second : look_.symbols->first, Qt::white);
    // The two texts differ in width and the size policy is fixed, so the parent's layout has to
    // ask for the size hint again.
    updateGeometry();
}

QString AppListPill::text() const
{
    return text_->text();
}

QString AppListPill::symbol() const
{
    return glyph_ ? glyph_->symbol() : QString();
}

void AppListPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    QLinearGradient gradient(body.topLeft(), body.bottomRight());
    gradient.setColorAt(0, OV3::Palette::blue());
    gradient.setColorAt(1, OV3::Palette::indigo());
    QPainterPath capsule;
    // A radius of half the height makes the ends full half circles: a pill 28 high gets a radius
    // of 14.
    capsule.addRoundedRect(body, body.height() / 2, body.height() / 2);
    painter.fillPath(capsule, gradient);
}
