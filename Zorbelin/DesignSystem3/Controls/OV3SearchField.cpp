/*
 * Lays out a magnifying glass, a line edit and a clear button in one row on a glass card. Text
 * makes a round trip: typing or clearing emits edited, and the owner answers with setText, which
 * also decides whether the clear button shows. An owner that does not answer leaves that button in
 * its old state.
 */
#include "DesignSystem3/Controls/OV3SearchField.h"

#include "DesignSystem3/Focus/OV3FieldRing.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/SymbolBox.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

OV3SearchField::OV3SearchField(const QString& placeholder, const QString& clearTooltip,
    const Measures& measures, QWidget* parent)
    : OV3GlassCard(measures.radius, std::nullopt, parent)
    , row_(new QHBoxLayout)
{
    contentLayout()->setContentsMargins(measures.padding);
    contentLayout()->addLayout(row_);
    row_->setSpacing(measures.spacing);
    auto* glass = new OV3SymbolButton(QStringLiteral("magnifyingglass"), measures.glassPoints,
        QFont::DemiBold, OV3::Palette::ink3(), SymbolBox::of(measures.glassPoints), this);
    // Disabled, so the symbol takes neither clicks nor the keyboard.
    glass->setEnabled(false);
    glass->setCursor(Qt::ArrowCursor);
    ov3MarkDecorative(glass);
    row_->addWidget(glass);

    field_ = new QLineEdit(this);
    field_->setPlaceholderText(placeholder);
    field_->setAccessibleName(placeholder);
    field_->setFont(OV3Fonts::system(measures.textPoints).font);
    field_->setFrame(false);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, OV3::Palette::ink());
    palette.setColor(QPalette::PlaceholderText, OV3::Palette::ink3());
    field_->setPalette(palette);
    // textEdited fires for the user's edits but not for setText, so the owner's answer does not
    // come back as another edit.
    connect(field_, &QLineEdit::textEdited, this, &OV3SearchField::edited);
    row_->addWidget(field_, 1);
    // The ring takes half its width off this radius to find its middle line: 12 + 1.25 - 1.25
    // gives the card's 12.
    OV3FieldRing::around(
        this, field_, measures.ringRadius.value_or(measures.radius + OV3FocusRing::kWidth / 2));

    clear_ = new OV3SymbolButton(QStringLiteral("xmark.circle.fill"), measures.clearPoints,
        QFont::Normal, OV3::Palette::ink3(), SymbolBox::of(measures.clearPoints), this);
    ovInstantTooltip(clear_, clearTooltip, std::nullopt, 220);
    clear_->setAccessibleName(clearTooltip);
    clear_->setVisible(false);
    // Only reports an empty text; the field itself empties when the owner passes that back through
    // setText.
    connect(clear_, &QAbstractButton::clicked, this, [this] { Q_EMIT edited(QString()); });
    row_->addWidget(clear_);
}

void OV3SearchField::setText(const QString& text)
{
    // Setting an equal text would still move the cursor to the end, which would disturb typing in
    // the middle of a word.
    if (field_->text() != text)
        field_->setText(text);
    clear_->setVisible(!text.isEmpty());
}

void OV3SearchField::addTrailing(QWidget* widget)
{
    row_->insertWidget(row_->indexOf(clear_), widget);
}
