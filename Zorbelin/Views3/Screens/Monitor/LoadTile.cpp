#include "Views3/Screens/Monitor/LoadTile.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3HeadRowLayout.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Monitor/LoadChart.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
    const OV3Font titleFont = OV3Fonts::system(14, QFont::Bold);
    const QString titleText = QStringLiteral("Obciążenie: ") + title.toLower();
    auto* titleBlock = OV3Stack::text(titleText, titleFont, OV3::Palette::ink());
    const OV3Font valueFont = OV3Fonts::system(18, QFont::Black, true);
    value_ = OV3Stack::text({}, valueFont, OV3::Palette::ink());
    // A percentage never breaks over two lines.
    value_->setMaxLines(1);
    // The value keeps room for any load, so a new figure at every pass is only drawn again in
    // its place, with no layout pass over the screen; it stays flush with the tile's edge.
    qreal widestValue = 0;
    for (const std::optional<double> load : valueSamples())
        widestValue = std::max(
            widestValue, OV3Text::size(valueFont, TemperatureScreenRules::loadValue(load)).width());
    value_->setMinimumWidth(int(std::ceil(widestValue)) + 1);
    // In a narrow tile the value goes under the title before the title would have to break
    // inside a word beside it.
    auto* head = new QWidget;
    headRow_ = new OV3HeadRowLayout(titleBlock, value_, { 8, 0, 2, true }, head);
    auto* headRow = headRow_;
    head->installEventFilter(this);
    qreal widestWord = 0;
    for (const QString& word : titleText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widestWord = std::max(widestWord, OV3Text::size(titleFont, word).width());
    headRow->setHeadNeed(int(std::ceil(widestWord)));
    column->addWidget(head);

    chart_ = new LoadChart(color);
    column->addWidget(chart_);

    const OV3Font statusFont = OV3Fonts::system(12);
    status_ = OV3Stack::text({}, statusFont, OV3::Palette::ink2());
    status_->setMaxLines(1);
    if (!trailing) {
        trailing = new QWidget;
        trailing->hide();
    }
    // In a narrow tile the bottom-right element goes under the word rather than squeezing
    // either of them into breaking inside its words. The widest word decides, so the row
    // keeps its shape while the load changes.
    auto* foot = new QWidget;
    auto* footRow = new OV3HeadRowLayout(status_, trailing, { 8, 0, 4 }, foot);
    qreal widest = 0;
    for (const std::optional<double> load :
        { std::optional<double>(), std::optional(0.0), std::optional(0.5), std::optional(1.0) })
        widest = std::max(
            widest, OV3Text::size(statusFont, TemperatureScreenRules::loadStatus(load)).width());
    footRow->setHeadNeed(int(std::ceil(widest)));
    column->addWidget(foot);
    row->addLayout(column, 1);
    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setLoad(std::nullopt, {});
}

std::vector<std::optional<double>> LoadTile::valueSamples()
{
    std::vector<std::optional<double>> samples { std::nullopt };
    for (int percent = 0; percent <= 100; ++percent)
        samples.push_back(percent / 100.0);
    return samples;
}

bool LoadTile::eventFilter(QObject* watched, QEvent* event)
{
    // Beside the title the value ends at the tile's edge; under it, it starts at the title's.
    if (event->type() == QEvent::Resize && watched == value_->parentWidget())
        value_->setAlignment(
            headRow_->wrapsAt(value_->parentWidget()->width()) ? Qt::AlignLeft : Qt::AlignRight);
    return MonitorCardButton::eventFilter(watched, event);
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
