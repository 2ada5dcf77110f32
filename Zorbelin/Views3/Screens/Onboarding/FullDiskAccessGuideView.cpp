/*
 * Builds the guide's content as one horizontal row over a dark rounded panel that paintEvent draws
 * by hand. The constructor does all the wiring: onReturn moves into the return button, while
 * onClose is kept by the close button's connection. The children belong to the view and paint
 * themselves over its background.
 */
#include "Views3/Screens/Onboarding/FullDiskAccessGuideView.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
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
    // This spacer is item 2 of the row, after the demo (0) and the instruction (1), and
    // setStretch(2, 1) depends on that index. An item inserted before it would hand the stretch to
    // the wrong one.
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The layout adds its spacing on both sides of the spacer; the spacer's own minimum is
    // what the gap between the text and the button may shrink to.
    row->setStretch(2, 1);

    return_ = new OV3Button(QStringLiteral("Wróć do Zorbelin"), QStringLiteral("arrow.left"),
        OV3ButtonStyleKind::primary(OV3::Theme::smart), false, std::move(onReturn), this);
    row->addWidget(return_, 0, Qt::AlignVCenter);

    auto* close = new OV3SymbolButton(
        QStringLiteral("xmark"), 11, QFont::DemiBold, Qt::white, QSize(26, 26), this);
    close->setDisc(QColor::fromRgbF(1, 1, 1, 0.12f));
    close->setAccessibleName(QStringLiteral("Zamknij podpowiedź"));
    // The shortcut makes Escape act as a click on this button wherever the focus is in the active
    // window.
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close_ = close;
    // onClose is called without a check, so it must not be empty.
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
    // Half a unit of inset keeps the 1-unit pen inside the widget, and the radius drops from 18 to
    // 17.5 to match.
    painter.drawPath(
        OV3Shapes::continuousRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 17.5));
}
