/*
 * Splits a card's painting between three places: the overflow object's callback paints the shadow
 * and fill, the card's own paint event adds the tint, and a child widget kept on top draws the
 * hairline and outline. All of them read the look, radius and colours from the card when they
 * paint, so a setter stores the value and then updates the part that shows it.
 */
#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include "DesignSystem3/Surfaces/OV3KeepOnTop.h"
#include "DesignSystem3/Surfaces/OV3RoundedClip.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

// Above every child, so the hairline is never covered by the content.
class OV3GlassCard::Border : public QWidget
{
public:
    explicit Border(OV3GlassCard* card)
        : QWidget(card)
        , card_(card)
    {
        // This widget covers the whole card, so without this it would take the clicks meant for
        // the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        card_->look_.paintBorder(painter, QRectF(rect()), card_->radius_);
        if (card_->outline_.alpha() > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF inset = OV3Shapes::insetForStroke(QRectF(rect()), 1);
            painter.strokePath(
                OV3Shapes::continuousRect(inset, std::max<qreal>(0, card_->radius_ - 0.5)),
                QPen(card_->outline_, 1));
        }
    }

private:
    OV3GlassCard* card_;
};

OV3GlassCard::OV3GlassCard(qreal radius, std::optional<qreal> padding, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
    , layout_(new QVBoxLayout(this))
{
    // Layout margins are whole numbers: a padding of 12.5 becomes 13, and no padding gives 0.
    const int inset = int(std::lround(padding.value_or(0)));
    layout_->setContentsMargins(inset, inset, inset, inset);
    layout_->setSpacing(0);
    const int reach = look_.shadowMargin();
    // The callback reads look_ at each call, so a later setLook needs to change just the margins
    // and ask for a repaint.
    overflow_ = new OV3Overflow(
        this, QMargins(reach, reach, reach, reach), [this](QPainter& painter, const QRectF& body) {
            painter.setRenderHint(QPainter::Antialiasing);
            look_.paintStillBackground(painter, body, radius_);
        });
    border_ = new Border(this);
    ov3KeepOnTop(border_);
}

void OV3GlassCard::setLook(const OV3GlassLook& look)
{
    look_ = look;
    const int reach = look_.shadowMargin();
    // A new look may cast a longer or shorter shadow, so the room around the card is set again
    // before the repaint.
    overflow_->setMargins(QMargins(reach, reach, reach, reach));
    overflow_->update();
    border_->update();
}

void OV3GlassCard::setTint(const QColor& tint)
{
    tint_ = tint;
    update();
}

void OV3GlassCard::setOutline(const QColor& outline)
{
    outline_ = outline;
    // The outline is drawn by the border widget, so that is what needs repainting, not the card.
    border_->update();
}

void OV3GlassCard::setContent(QWidget* content)
{
    layout_->addWidget(content);
}

void OV3GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    overflow_->paintInOwner(painter);
    if (tint_.alpha() > 0)
        painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), radius_), tint_);
}

void OV3GlassCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The border isn't in the layout, so its size has to follow the card's here.
    border_->setGeometry(rect());
    // The hairline and the outline lie within two pixels of the edge: a change inside the
    // card draws the content again, not them.
    border_->setMask(ov3OutlineBand(size(), radius_, 2));
    ov3ClipToRoundedRect(this, radius_);
}

OV3GlassCard* ov3Glass(QWidget* content, qreal radius, std::optional<qreal> padding)
{
    // The card takes the content's place under its former parent, then setContent makes the
    // content a child of the card. The content must not be null, and placing the card in the
    // parent's layout is left to the caller.
    auto* card = new OV3GlassCard(radius, padding, content->parentWidget());
    card->setContent(content);
    return card;
}
