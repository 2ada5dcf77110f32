#include "Views3/Screens/Onboarding/FullDiskAccessGuideView.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "Views3/Screens/Onboarding/GuideButtons.h"
#include "Views3/Screens/Onboarding/GuideInstructionText.h"
#include "Views3/Screens/Onboarding/ToggleDemoAnimation.h"

#include <QHBoxLayout>
#include <QPainter>

FullDiskAccessGuideView::FullDiskAccessGuideView(std::optional<QString> applicationPath,
    std::function<void()> onClose, std::function<void()> onReturn, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(18);

    demo_ = new ToggleDemoAnimation(std::move(applicationPath), this);
    demo_->setFixedWidth(260);
    row->addWidget(demo_, 0, Qt::AlignVCenter);

    instruction_ = new GuideInstructionText(
        QStringLiteral("Na liście powyżej włącz przełącznik obok Zorbelin."), 15, this);
    row->addWidget(instruction_, 0, Qt::AlignVCenter);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The layout adds its spacing on both sides of the spacer; the spacer's own minimum is
    // what the gap between the text and the button may shrink to.
    row->setStretch(2, 1);

    return_ = new GuideProminentButton(
        QStringLiteral("Wróć do Zorbelin"), QStringLiteral("arrow.left"), this);
    connect(return_, &QAbstractButton::clicked, this, [onReturn] { onReturn(); });
    row->addWidget(return_, 0, Qt::AlignVCenter);

    close_
        = new GuideRoundButton(QStringLiteral("xmark"), QStringLiteral("Zamknij podpowiedź"), this);
    close_->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close_, &QAbstractButton::clicked, this, [onClose] { onClose(); });
    row->addWidget(close_, 0, Qt::AlignVCenter);
}

void FullDiskAccessGuideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        OV3Shapes::continuousRect(QRectF(rect()), 18), QColor::fromRgbF(0.12f, 0.15f, 0.20f));
    QColor border(Qt::white);
    border.setAlphaF(0.18f);
    painter.setPen(QPen(border, 1));
    painter.drawPath(
        OV3Shapes::continuousRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17.5));
}
