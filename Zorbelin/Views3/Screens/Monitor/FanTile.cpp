#include "Views3/Screens/Monitor/FanTile.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Monitor/MonitorBar.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FanTile::FanTile(QWidget* parent)
    : OV3GlassCard(20, 16, parent)
{
    setObjectName(QStringLiteral("temps-fans"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(
        new OV3Icon3D(OV3::IconStyle::cyan, 40, QStringLiteral("fanblades.fill")), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    title_ = OV3Stack::text({}, OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink());
    head->addWidget(title_);
    head->addStretch(1);
    value_ = OV3Stack::text({}, OV3Fonts::system(18, QFont::Black, true), OV3::Palette::ink());
    value_->setMaxLines(1);
    value_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    head->addWidget(value_);
    column->addLayout(head);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(6);
    column->addLayout(rows_);
    summary_ = OV3Stack::text({}, OV3Fonts::system(12), OV3::Palette::ink2());
    summary_->setMaxLines(2);
    column->addWidget(summary_);
    fanless_ = OV3Stack::text(
        QStringLiteral("Ten Mac chłodzi się bez wentylatora i pracuje bezgłośnie."),
        OV3Fonts::system(12), OV3::Palette::ink2());
    column->addWidget(fanless_);
    column->addStretch(1);
    row->addLayout(column, 1);
    setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tooltip_ = ovInstantTooltip(this, QStringLiteral("Wentylatory"), {}, 320);
    setFans({});
}

void FanTile::setFans(const QList<FanReading>& fans)
{
    if (shown_ && fans == fans_)
        return;
    shown_ = true;
    fans_ = fans;
    title_->setText(TemperatureScreenRules::fanTitle(fans));
    value_->setText(TemperatureScreenRules::fanValue(fans));
    tooltip_->setTexts(QStringLiteral("Wentylatory"), TemperatureScreenRules::fanTooltip(fans));
    OV3Stack::clear(rows_);
    for (const FanReading& fan : fans) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        if (fans.size() >= 2) {
            auto* number = OV3Stack::text(QString::number(fan.index + 1),
                OV3Fonts::system(11, QFont::DemiBold, true), OV3::Palette::ink3());
            number->setObjectName(QStringLiteral("fan-number"));
            number->setFixedWidth(12);
            layout->addWidget(number);
        }
        auto* bar = new MonitorBar(TemperatureScreenRules::fanRatio(fan), kBarHeight);
        bar->setFixedHeight(int(kBarHeight));
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(bar, 1);
        auto* speed = OV3Stack::text(TemperatureScreenRules::rpm(fan.rpm),
            OV3Fonts::system(11, QFont::DemiBold, true), OV3::Palette::ink2());
        speed->setObjectName(QStringLiteral("fan-speed"));
        speed->setFixedWidth(40);
        speed->setAlignment(Qt::AlignRight);
        layout->addWidget(speed);
        rows_->addWidget(line);
    }
    summary_->setText(TemperatureScreenRules::fanLabel(fans));
    summary_->setVisible(!fans.isEmpty());
    fanless_->setVisible(fans.isEmpty());
}

qreal FanTile::barWidth(qreal trackWidth, double ratio)
{
    return MonitorBar::fillWidth(trackWidth, ratio, kBarHeight);
}

QString FanTile::titleText() const
{
    return title_->text();
}

QString FanTile::valueText() const
{
    return value_->text();
}

QList<FanTile::Row> FanTile::rows() const
{
    QList<Row> rows;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* line = rows_->itemAt(i)->widget();
        if (!line)
            continue;
        Row row;
        if (auto* number = line->findChild<OV3TextBlock*>(QStringLiteral("fan-number")))
            row.number = number->text();
        for (QObject* child : line->children())
            if (auto* bar = dynamic_cast<MonitorBar*>(child))
                row.ratio = bar->ratio();
        if (auto* speed = line->findChild<OV3TextBlock*>(QStringLiteral("fan-speed")))
            row.speed = speed->text();
        rows.append(row);
    }
    return rows;
}

QString FanTile::summaryText() const
{
    return fans_.isEmpty() ? QString() : summary_->text();
}

QString FanTile::fanlessText() const
{
    return fans_.isEmpty() ? fanless_->text() : QString();
}
