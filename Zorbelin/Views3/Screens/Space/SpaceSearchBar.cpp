#include "Views3/Screens/Space/SpaceSearchBar.h"

#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Space/SpaceGlass.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"
#include "Views3/Screens/Space/SpaceSymbolButton.h"
#include "Views3/ShellPainting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

SpaceSearchBar::SpaceSearchBar(SpaceScreenModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    setObjectName(QStringLiteral("space-search"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* glass = new SpaceSymbolButton(
        QStringLiteral("magnifyingglass"), 13, OV3::Palette::ink3(), {}, this);
    glass->setEnabled(false);
    glass->setCursor(Qt::ArrowCursor);
    row->addWidget(glass);

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("space-search-field"));
    field_->setPlaceholderText(QStringLiteral("Szukaj pliku lub folderu…"));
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

    count_ = ShellPainting::plainLabel({}, OV3Fonts::system(12.5).font, OV3::Palette::ink3(), this);
    count_->setObjectName(QStringLiteral("space-search-count"));
    row->addWidget(count_);
    clear_ = new SpaceSymbolButton(QStringLiteral("xmark.circle.fill"), 14, OV3::Palette::ink3(),
        QStringLiteral("Wyczyść szukanie"), this);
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

void SpaceSearchBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SpaceGlass::paint(painter, rect(), 14);
}
