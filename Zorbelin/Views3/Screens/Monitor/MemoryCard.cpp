#include "Views3/Screens/Monitor/MemoryCard.h"

#include "DesignSystem3/Graphics/OV3ScanRing.h"
#include "DesignSystem3/Measures/OV3Legend.h"
#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/OV3Format.h"
#include "Views3/Screens/Monitor/AppListPill.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include "DesignSystem3/Painting/OV3Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

MemoryCard::MemoryCard(QWidget* parent)
    : MonitorCardButton(20, 18, parent)
{
    setObjectName(QStringLiteral("temps-memory"));
    // What the card does when pressed, which its figures do not say.
    setAccessibleDescription(
        QStringLiteral("Kliknij, żeby zobaczyć, które aplikacje zużywają najwięcej pamięci"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);

    const OV3Font percentFont = OV3Fonts::system(26, QFont::Black, true);
    percent_ = OV3Stack::text({}, percentFont, OV3::Palette::ink());
    percent_->setAlignment(Qt::AlignHCenter);
    // Room for any share, so that a new one is only drawn again, in the ring's middle.
    qreal widestPercent = 0;
    for (int share = 0; share <= 100; ++share)
        widestPercent = std::max(
            widestPercent, OV3Text::size(percentFont, OV3::Format::percent(share / 100.0)).width());
    percent_->setMinimumWidth(int(std::ceil(widestPercent)) + 1);
    auto* word
        = OV3Stack::text(QStringLiteral("zajęte"), OV3Fonts::system(12), OV3::Palette::ink2());
    word->setAlignment(Qt::AlignHCenter);
    ring_ = new OV3ScanRing(0, 112, 10,
        { OV3::Palette::cyan(), OV3::Palette::blue(), OV3::Palette::indigo() }, false,
        OV3Stack::column({ percent_, word }, 2));
    row->addWidget(ring_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(OV3Stack::text(
        QStringLiteral("Pamięć"), OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink()));
    header_ = OV3Stack::text({}, OV3Fonts::system(13), OV3::Palette::ink2());
    warning_ = OV3Stack::text({}, OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::vWarn());
    // The amounts change at every pass: the line takes the row's free width whatever they
    // need, and stays one line, so a new reading draws it again without laying out the
    // screen or wrapping it at every width a layout asks about.
    for (OV3TextBlock* line : { header_, warning_ }) {
        line->setMaxLines(1);
        line->setSizePolicy(QSizePolicy::Ignored, line->sizePolicy().verticalPolicy());
        head->addWidget(line, 1);
    }
    head->addSpacing(8);
    pill_ = new AppListPill(AppListPill::withSymbol());
    head->addWidget(pill_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    bar_ = new OV3StorageBar({}, 18);
    column->addWidget(bar_);
    legend_ = new OV3Legend({});
    // The legend must not widen the screen: a narrow window wraps its items instead.
    legend_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(legend_);
    column->addStretch(1);
    row->addLayout(column, 1);
    setContent(content);
    setMemory({});
}

void MemoryCard::setMemory(const MemoryReading& memory)
{
    if (memory_ == memory)
        return;
    memory_ = memory;
    const auto figures = TemperatureScreenRules::memoryFigures(memory);
    ring_->setProgress(figures.usedShare);
    percent_->setText(OV3::Format::percent(figures.usedShare));
    const QString header = TemperatureScreenRules::memoryHeader(memory);
    header_->setText(header);
    warning_->setText(header);
    header_->setVisible(!figures.warns);
    warning_->setVisible(figures.warns);
    const auto segments = TemperatureScreenRules::memorySegments(memory);
    bar_->setSegments(segments);
    legend_->setSegments(segments);
    setAccessibleName(TemperatureScreenRules::memoryAccessibleName(memory));
}

QString MemoryCard::percentText() const
{
    return percent_->text();
}

QString MemoryCard::headerText() const
{
    return header_->text();
}

bool MemoryCard::headerWarns() const
{
    return !warning_->isHidden();
}
