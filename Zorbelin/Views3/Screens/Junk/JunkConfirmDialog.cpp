/*
 * Asks the user to confirm one step, with a heading, a message, a cancel button and a red confirm
 * button. Both buttons end in the close callback, and confirming runs the confirm callback after
 * it. The dialog does not hide or delete itself: whoever supplies the close callback decides how
 * it goes away. Both callbacks must be set, since they are called without a check.
 */
#include "Views3/Screens/Junk/JunkConfirmDialog.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/ShellPainting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

JunkConfirmDialog::JunkConfirmDialog(const QString& title, const QString& message,
    const QString& confirmLabel, const QString& cancelLabel, std::function<void()> onConfirm,
    std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , message_(message)
    , onConfirm_(std::move(onConfirm))
    , onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("confirm-dialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(10);
    auto* heading = ShellPainting::plainLabel(
        title, ShellPainting::font(16, QFont::Bold), OV3::Palette::ink());
    // Title and message wrap, so a long text makes the dialog taller instead of wider.
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto* body = ShellPainting::plainLabel(message, ShellPainting::font(13), OV3::Palette::ink2());
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto* cancelButton = ShellPainting::button(cancelLabel, false);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(cancelButton);
    auto* confirmButton = ShellPainting::button(confirmLabel, false);
    confirmButton->setObjectName(QStringLiteral("confirm"));
    // The button is made with the same plain look as cancel; this style sheet replaces it with a
    // red fill to mark the destructive choice.
    confirmButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 9px; padding: 7px 16px; }")
            .arg(OV3::Palette::red().name()));
    buttons->addWidget(confirmButton);
    column->addLayout(buttons);
    connect(cancelButton, &QPushButton::clicked, this, &JunkConfirmDialog::cancel);
    connect(confirmButton, &QPushButton::clicked, this, &JunkConfirmDialog::confirm);
}

void JunkConfirmDialog::confirm()
{
    // The closing comes first: the flow it starts may run long after this dialog is gone.
    const auto onConfirm = onConfirm_;
    // This call may destroy the dialog. From here on only the local copy may be used, as reading
    // onConfirm_ could touch a freed member.
    onClose_();
    onConfirm();
}

void JunkConfirmDialog::cancel()
{
    // The last statement on purpose: no member may be read once the close callback has run.
    onClose_();
}

void JunkConfirmDialog::paintEvent(QPaintEvent*)
{
    // A parent paints before its children, so the panel ends up behind the labels and buttons.
    QPainter painter(this);
    ShellPainting::drawSheetPanel(painter, rect());
}
