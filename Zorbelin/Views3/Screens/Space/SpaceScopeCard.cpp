#include "Views3/Screens/Space/SpaceScopeCard.h"

#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Space/SpaceButtons.h"
#include "Views3/Screens/Space/SpaceGlass.h"
#include "Views3/Screens/Space/SpaceOrb.h"
#include "Views3/ShellPainting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

SpaceScopeCard::SpaceScopeCard(OV3::OrbStyle style, const QString& symbol, const QString& title,
    const QString& detail, const QString& action, std::function<void()> perform, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(SpaceOrb::make(style, 64, symbol, this));
    head->addWidget(ShellPainting::plainLabel(
        title, OV3Fonts::system(17, QFont::Bold).font, OV3::Palette::ink(), this));
    head->addStretch(1);
    column->addLayout(head);
    column->addSpacing(14);
    auto* text
        = ShellPainting::plainLabel(detail, OV3Fonts::system(14).font, OV3::Palette::ink2(), this);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(18);
    column->addStretch(1);
    button_ = SpaceButtons::primary(
        action, QStringLiteral("magnifyingglass"), std::move(perform), this);
    column->addWidget(button_, 0, Qt::AlignLeft);
}

void SpaceScopeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SpaceGlass::paint(painter, rect(), 20);
}
