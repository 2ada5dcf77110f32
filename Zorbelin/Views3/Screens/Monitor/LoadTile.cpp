#include "Views3/Screens/Monitor/LoadTile.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Monitor/LoadChart.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LoadTile::LoadTile(const QString& title, const QString& symbol, const QColor& color,
    OV3::IconStyle iconStyle, QWidget* trailing, QWidget* parent)
    : MonitorCardButton(20, 16, parent)
    , title_(title)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new OV3Icon3D(iconStyle, 40, symbol), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(OV3Stack::text(QStringLiteral("Obciążenie: ") + title.toLower(),
                        OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink()),
        0, Qt::AlignVCenter);
    head->addStretch(1);
    value_ = OV3Stack::text({}, OV3Fonts::system(18, QFont::Black, true), OV3::Palette::ink());
    // A percentage never breaks over two lines.
    value_->setMaxLines(1);
    value_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    head->addWidget(value_, 0, Qt::AlignVCenter);
    column->addLayout(head);

    chart_ = new LoadChart(color);
    column->addWidget(chart_);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(8);
    status_ = OV3Stack::text({}, OV3Fonts::system(12), OV3::Palette::ink2());
    status_->setMaxLines(1);
    status_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    foot->addWidget(status_, 0, Qt::AlignTop);
    foot->addStretch(1);
    if (trailing)
        foot->addWidget(trailing, 1, Qt::AlignTop);
    column->addLayout(foot);
    row->addLayout(column, 1);
    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setLoad(std::nullopt, {});
}

void LoadTile::setLoad(std::optional<double> fraction, const QList<TemperatureSample>& history)
{
    value_->setText(TemperatureScreenRules::loadValue(fraction));
    status_->setText(TemperatureScreenRules::loadStatus(fraction));
    chart_->setHistory(history);
    setAccessibleName(TemperatureScreenRules::loadAccessibleName(title_, fraction));
}

QString LoadTile::valueText() const
{
    return value_->text();
}

QString LoadTile::statusText() const
{
    return status_->text();
}

const QList<TemperatureSample>& LoadTile::history() const
{
    return chart_->history();
}
