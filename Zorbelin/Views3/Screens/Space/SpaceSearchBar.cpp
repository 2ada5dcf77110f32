#include "Views3/Screens/Space/SpaceSearchBar.h"

#include "DesignSystem3/Focus/OV3FieldRing.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace
{

QSize symbolFrame(qreal points)
{
    const QSizeF box = Platform::Symbols::size(points);
    return { int(std::ceil(box.width())), int(std::ceil(box.height())) };
}

} // namespace

SpaceSearchBar::SpaceSearchBar(SpaceScreenModel& model, QWidget* parent)
    : OV3GlassCard(14, std::nullopt, parent)
    , model_(model)
{
    setObjectName(QStringLiteral("space-search"));
    auto* row = new QHBoxLayout;
    contentLayout()->setContentsMargins(14, 10, 14, 10);
    contentLayout()->addLayout(row);
    row->setSpacing(10);
    auto* glass = new OV3SymbolButton(QStringLiteral("magnifyingglass"), 13, QFont::DemiBold,
        OV3::Palette::ink3(), symbolFrame(13), this);
    glass->setEnabled(false);
    glass->setCursor(Qt::ArrowCursor);
    ov3MarkDecorative(glass);
    row->addWidget(glass);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("space-search-field"));
    field_->setPlaceholderText(QStringLiteral("Szukaj pliku lub folderu…"));
    field_->setAccessibleName(QStringLiteral("Szukaj pliku lub folderu…"));
    field_->setFont(OV3Fonts::system(14).font);
    field_->setFrame(false);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, OV3::Palette::ink());
    palette.setColor(QPalette::PlaceholderText, OV3::Palette::ink3());
    field_->setPalette(palette);
    field_->setText(model_.szukaneSlowo());
    connect(field_, &QLineEdit::textEdited, this,
        [this](const QString& text) { model_.setSzukaneSlowo(text); });
    row->addWidget(field_, 1);
    OV3FieldRing::around(this, field_, 14);

    count_ = new OV3TextBlock({}, OV3Fonts::system(12.5), OV3::Palette::ink3(), this);
    count_->setObjectName(QStringLiteral("space-search-count"));
    row->addWidget(count_);
    clear_ = new OV3SymbolButton(QStringLiteral("xmark.circle.fill"), 14, QFont::Normal,
        OV3::Palette::ink3(), symbolFrame(14), this);
    ovInstantTooltip(clear_, QStringLiteral("Wyczyść szukanie"), std::nullopt, 220);
    clear_->setAccessibleName(QStringLiteral("Wyczyść szukanie"));
    connect(clear_, &QAbstractButton::clicked, this, [this] { model_.setSzukaneSlowo({}); });
    row->addWidget(clear_);
    refresh();
}

void SpaceSearchBar::refresh()
{
    if (field_->text() != model_.szukaneSlowo())
        field_->setText(model_.szukaneSlowo());
    const bool typed = !model_.szukaneSlowo().isEmpty();
    count_->setVisible(typed);
    clear_->setVisible(typed);
    if (typed)
        count_->setText(model_.resultCountText());
}
