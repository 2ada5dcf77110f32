/*
 * Builds one toast card, a badge, two texts, an optional action button and a close button in a
 * row, and reports to its owner through two callbacks, one for dismissal and one for being held.
 * Pointer and keyboard focus are merged into a single held state, and only its changes are passed
 * on. The badge's mark follows check_, which starts when the card is first shown and repaints the
 * badge on each frame.
 */
#include "DesignSystem3/Overlays/OV3ToastView.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// The badge every toast carries, a check for a success and a cross for a failure; the mark
// grows in from 0.4 as it is drawn.
class OV3ToastView::Badge : public QWidget
{
public:
    explicit Badge(OV3ToastView* card)
        : QWidget(card)
        , card_(card)
    {
        setFixedSize(26, 26);
        // The pointer goes through the badge to the card beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool failure = card_->item().isFailure();
        painter.setBrush(failure ? OV3::Palette::vBad() : OV3::Palette::toggleOn());
        painter.drawEllipse(QRectF(rect()));
        const qreal progress = std::clamp<qreal>(card_->checkProgress(), 0, 1);
        // Until the drawing begins, only the coloured disc shows.
        if (progress <= 0)
            return;
        const QPointF centre = QRectF(rect()).center();
        // The origin moves to the centre before scaling, so the mark grows from its middle. At a
        // progress of 0.5 it is drawn at 0.4 + 0.3 = 0.7 of its size and at half opacity.
        painter.translate(centre);
        const qreal scale = 0.4 + 0.6 * progress;
        painter.scale(scale, scale);
        painter.setOpacity(progress);
        QRectF box(QPointF(0, 0), Platform::Symbols::size(12));
        box.moveCenter(QPointF(0, 0));
        Platform::Symbols::draw(painter,
            failure ? QStringLiteral("xmark") : QStringLiteral("checkmark"), box, 12,
            QFont::ExtraBold, OV3::Palette::onAccent());
    }

private:
    OV3ToastView* card_;
};

// The texts read item_, because the argument has been moved from by then; item_ must therefore
// stay declared ahead of title_ and message_.
OV3ToastView::OV3ToastView(OV3ToastItem item, std::function<void()> onDismiss,
    std::function<void(bool)> onHover, QWidget* parent)
    : OV3GlassCard(16, std::nullopt, parent)
    , item_(std::move(item))
    , onDismiss_(std::move(onDismiss))
    , onHover_(std::move(onHover))
    , title_(new OV3TextBlock(item_.title, OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink()))
    , message_(new OV3TextBlock(item_.message, OV3Fonts::system(13), OV3::Palette::ink2()))
    , close_(new OV3SymbolButton(
          QStringLiteral("xmark"), 11, QFont::Bold, OV3::Palette::ink3(), QSize(28, 28)))
{
    setLook(OV3GlassLook::toast());
    setMaximumWidth(kMaxWidth);
    contentLayout()->setContentsMargins(18, 14, 18, 14);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    // This stretch and the one at the end share the spare width, which keeps the contents centred.
    row->addStretch(1);
    row->addWidget(new Badge(this), 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(message_);
    row->addLayout(texts);

    if (item_.hasAction()) {
        action_ = new OV3Button(
            *item_.actionTitle, std::nullopt, OV3ButtonStyleKind::ghostSmall(), false, [this] {
                // The action may show another toast; the card goes only afterwards.
                const auto action = item_.action;
                // Both callbacks are copied to locals first, so no member of the card is read once
                // the action has run, even if the action got rid of the card.
                const auto dismiss = onDismiss_;
                action();
                dismiss();
            });
        row->addWidget(action_, 0, Qt::AlignVCenter);
    }
    // The button shows only a symbol, so assistive tools need a name for it.
    close_->setAccessibleName(QStringLiteral("Zamknij"));
    connect(close_, &QAbstractButton::clicked, this, [this] { onDismiss_(); });
    row->addWidget(close_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    contentLayout()->addLayout(row);

    setAccessibleName(item_.title);
    setAccessibleDescription(item_.message);
    setAttribute(Qt::WA_Hover);
    // The signal is application-wide and comes for focus moves that have nothing to do with this
    // card. It brings a null widget when the focus leaves the application, which releases the
    // keyboard's hold.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        focused_ = now && isAncestorOf(now);
        holdChanged();
    });
    connect(&check_, &OV3Transition::changed, this, [this] {
        for (auto* badge : findChildren<Badge*>())
            badge->update();
    });
}

OV3ToastView::~OV3ToastView()
{
    // QWidget's destructor still moves the focus off a child it deletes, and by then this is
    // no longer a toast view whose members the handler reaches.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void OV3ToastView::setClock(const OV3Transition::Clock& clock)
{
    check_.setClock(clock);
}

void OV3ToastView::showEvent(QShowEvent* event)
{
    OV3GlassCard::showEvent(event);
    // A card hidden and shown again gets another show event; its mark is drawn in just once.
    if (checkStarted_)
        return;
    checkStarted_ = true;
    check_.change(1, OV3Motion::checkDraw());
}

void OV3ToastView::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    holdChanged();
    OV3GlassCard::enterEvent(event);
}

void OV3ToastView::leaveEvent(QEvent* event)
{
    hovered_ = false;
    holdChanged();
    OV3GlassCard::leaveEvent(event);
}

void OV3ToastView::holdChanged()
{
    // The keyboard on its "Cofnij" holds the card as the pointer over it does: it must not go
    // from under the key about to press it.
    const bool held = hovered_ || focused_;
    // Without this test, every focus move elsewhere in the application would report "not held",
    // and the centre would answer by restarting its 6 s, cutting short a card that still had most
    // of its 20 s. It also means that a pointer leaving while the focus is on a button reports
    // nothing, and the card stays held.
    if (held == held_)
        return;
    // Stored before the call, so that a change arriving from within the callback is compared with
    // the new state.
    held_ = held;
    if (onHover_)
        onHover_(held);
}
