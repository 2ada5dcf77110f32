/*
 * Lays out a title, a message and a trailing pair of buttons, and turns their clicks into the two
 * callbacks it was given. Cancelling calls only the closing one; confirming calls that first and
 * then starts the confirmed step. The dialog does not close itself: onClose has to do it.
 */
#include "Views3/Components/JunkConfirmDialog.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

JunkConfirmDialog::JunkConfirmDialog(const QString& title, const QString& message,
    const QString& confirmLabel, const QString& cancelLabel, std::function<void()> onConfirm,
    std::function<void()> onClose, QWidget* parent, bool destructive)
    : OV3SheetPanel(parent)
    , title_(title)
    , message_(message)
    , onConfirm_(std::move(onConfirm))
    , onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("confirm-dialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(10);
    column->addWidget(
        new OV3TextBlock(title, OV3Fonts::system(16, QFont::Bold), OV3::Palette::ink()));
    column->addWidget(new OV3TextBlock(message, OV3Fonts::system(13), OV3::Palette::ink2()));
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto* cancelButton = new OV3Button(
        cancelLabel, std::nullopt, OV3ButtonStyleKind::ghostSmall(), false, [this] { cancel(); });
    cancelButton->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(cancelButton);
    // `destructive` picks only the button's look; both styles run the same confirm().
    auto* confirmButton = new OV3Button(confirmLabel, std::nullopt,
        destructive ? OV3ButtonStyleKind::danger() : OV3ButtonStyleKind::primary(OV3::Theme::smart),
        false, [this] { confirm(); });
    // keepConfirmFromReturn() finds the button by this name, so the two strings must stay the
    // same.
    confirmButton->setObjectName(QStringLiteral("confirm"));
    buttons->addWidget(confirmButton);
    column->addLayout(buttons);
}

void JunkConfirmDialog::confirm()
{
    // The closing comes first: the flow it starts may run long after this dialog is gone.
    const auto onConfirm = onConfirm_;
    // May delete this dialog and onConfirm_ with it, so from here on only the local copy is used.
    // Neither callback is checked, so both must be set.
    onClose_();
    onConfirm();
}

// Returns the dialog itself, so the call can be chained onto its construction.
JunkConfirmDialog* JunkConfirmDialog::keepConfirmFromReturn()
{
    if (auto* button = findChild<OV3Button*>(QStringLiteral("confirm")))
        OV3DefaultButton::keepFromReturn(*button);
    return this;
}

void JunkConfirmDialog::cancel()
{
    onClose_();
}
