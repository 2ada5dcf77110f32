/*
 * Shows the toast centre's current toast as a card floating over the parent widget. It keeps no
 * toast of its own: currentChanged runs refresh(), which hides the card or fills, sizes and places
 * it, and a click on the action goes back to the toast centre. The parent must not be null, since
 * its size decides the card's place and its resizes are watched through an event filter.
 */
#include "Views3/ToastOverlay3.h"

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/ShellPainting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ToastOverlay3::ToastOverlay3(OV3ToastCenter& toasts, QWidget* parent)
    : QWidget(parent)
    , toasts_(toasts)
{
    setObjectName(QStringLiteral("toast"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 14, 14, 14);
    auto* texts = new QVBoxLayout;
    title_ = ShellPainting::plainLabel(
        QString(), ShellPainting::font(14, QFont::Bold), OV3::Palette::ink(), this);
    message_
        = ShellPainting::plainLabel(QString(), ShellPainting::font(13), OV3::Palette::ink2(), this);
    message_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(message_);
    row->addLayout(texts, 1);
    action_ = ShellPainting::button(QString(), true, this);
    connect(action_, &QPushButton::clicked, this, [this] { toasts_.triggerAction(); });
    row->addWidget(action_);
    parent->installEventFilter(this);
    connect(&toasts_, &OV3ToastCenter::currentChanged, this, &ToastOverlay3::refresh);
    refresh();
}

void ToastOverlay3::refresh()
{
    const auto& current = toasts_.current();
    setVisible(current.has_value());
    if (!current)
        return;
    title_->setText(current->title);
    message_->setText(current->message);
    action_->setVisible(current->hasAction());
    action_->setText(current->actionTitle.value_or(QString()));
    // At most 560 wide, with at least 20 free on either side: a parent 500 wide gives a card of
    // 460.
    const int width = std::min(560, parentWidget()->width() - 40);
    // The wrapped message decides the height; the widget's own hint knows no width.
    const int spacing = layout()->spacing();
    // The numbers repeat the row's margins and must change with them. Without an action, a card of
    // 560 leaves 528 for the text.
    const int textWidth
        = width - 18 - 14 - (current->hasAction() ? action_->sizeHint().width() + spacing : 0);
    const int texts = title_->sizeHint().height() + spacing + message_->heightForWidth(textWidth);
    resize(width, 14 + std::max(texts, action_->sizeHint().height()) + 14);
    // Uses the height set by the resize just above, so the two cannot be swapped.
    move((parentWidget()->width() - width) / 2, parentWidget()->height() - height() - 24);
    raise();
}

bool ToastOverlay3::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden card is skipped, as refresh() places it anew when a toast appears.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        refresh();
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the one-pixel outline on whole pixels and inside the widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(card, OV3::Palette::glass());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.drawPath(card);
}
