/*
 * Shows the fans' speeds in a glass card and animates its rows as fans appear, change or go away.
 * The setFans method updates the texts, matches readings to lines by fan index and stores a start
 * and an end value for each line's bar and presence. One transition shared by all lines then runs
 * from 0 to 1, and showMotion draws the lines at its current point. A line whose fan is gone stays
 * until the motion has settled, and showMotion then deletes it. Without fans, a fixed sentence
 * replaces the summary.
 */
#include "Views3/Screens/Monitor/FanTile.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Monitor/MonitorBar.h"
#include "Views3/Screens/Monitor/TemperatureScreenRules.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
    head_ = head;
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
    // The lines are drawn through this connection alone; setFans only stores values and moves the
    // transition.
    connect(&progress_, &OV3Transition::changed, this, &FanTile::showMotion);
    // Puts the tile in its fanless state at once; shown_ is still false, so the empty list is not
    // skipped as a repeat.
    setFans({});
}

void FanTile::resizeEvent(QResizeEvent* event)
{
    OV3GlassCard::resizeEvent(event);
    arrangeHead();
}

void FanTile::arrangeHead()
{
    // Beside the symbol, after the card's padding: the speed goes under the title where the
    // two do not fit side by side, so neither is cut nor broken within a word.
    const int room = width() - 2 * 16 - 40 - 12;
    // A tile 240 wide leaves 240 - 32 - 40 - 12 = 156. A title of 110, the gap of 8 and a value of
    // 60 need 178, so the value goes below the title.
    const int both = title_->sizeHint().width() + head_->spacing() + value_->sizeHint().width();
    const auto direction = room < both ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (head_->direction() != direction)
        head_->setDirection(direction);
}

const OV3Animation& FanTile::motion()
{
    static const OV3Animation ease = OV3Animation::easeInOut(600);
    return ease;
}

// Makes the widgets of one line but leaves its speed text, ratio and presence to setFans, which
// also puts the widget into the layout. Numbers start at 1, so the fan with index 0 is labelled 1.
FanTile::Line FanTile::makeLine(const FanReading& fan)
{
    Line line;
    line.index = fan.index;
    line.widget = new QWidget;
    auto* layout = new QHBoxLayout(line.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    line.number = OV3Stack::text(QString::number(fan.index + 1),
        OV3Fonts::system(11, QFont::DemiBold, true), OV3::Palette::ink3());
    line.number->setObjectName(QStringLiteral("fan-number"));
    line.number->setFixedWidth(12);
    layout->addWidget(line.number);
    line.bar = new MonitorBar(0, kBarHeight);
    line.bar->setFixedHeight(int(kBarHeight));
    line.bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(line.bar, 1);
    line.speed
        = OV3Stack::text({}, OV3Fonts::system(11, QFont::DemiBold, true), OV3::Palette::ink2());
    line.speed->setObjectName(QStringLiteral("fan-speed"));
    line.speed->setFixedWidth(40);
    line.speed->setAlignment(Qt::AlignRight);
    layout->addWidget(line.speed);
    line.fade = new QGraphicsOpacityEffect(line.widget);
    line.fade->setEnabled(false);
    line.widget->setGraphicsEffect(line.fade);
    return line;
}

void FanTile::setFans(const QList<FanReading>& fans)
{
    if (shown_ && fans == fans_)
        return;
    shown_ = true;
    fans_ = fans;
    title_->setText(TemperatureScreenRules::fanTitle(fans));
    value_->setText(TemperatureScreenRules::fanValue(fans));
    // New texts change the widths without any resize event, so the head is arranged here too.
    arrangeHead();
    tooltip_->setTexts(QStringLiteral("Wentylatory"), TemperatureScreenRules::fanTooltip(fans));

    // A change in the middle of another goes on from where the rows are drawn now.
    const qreal progress = progress_.value();
    for (Line& line : lines_) {
        // A bar going from 0.2 to 0.6 and interrupted at progress 0.5 starts again from 0.4. After
        // a finished motion the progress is 1, and the start becomes the old end.
        line.fromRatio = line.fromRatio + (line.toRatio - line.fromRatio) * progress;
        line.fromShown = line.fromShown + (line.toShown - line.fromShown) * progress;
        // Every line counts as leaving until a reading below claims it and sets this back to 1.
        line.toShown = 0;
    }
    for (const FanReading& fan : fans) {
        auto found = std::find_if(lines_.begin(), lines_.end(),
            [&](const Line& line) { return line.index == fan.index; });
        if (found == lines_.end()) {
            // Rows keep the fans' order, which is their order in the controller.
            auto at = std::find_if(lines_.begin(), lines_.end(),
                [&](const Line& line) { return line.index > fan.index; });
            const Line made = makeLine(fan);
            // The layout and the list get the new line at the same position, so their orders
            // agree: with fans 0 and 2 shown, fan 1 goes in at position 1. The position is used
            // before the list insert, which makes the iterator invalid.
            rows_->insertWidget(int(at - lines_.begin()), made.widget);
            found = lines_.insert(at, made);
        }
        found->toShown = 1;
        found->toRatio = TemperatureScreenRules::fanRatio(fan);
        // A row coming in shows its fan's share from the start; only its presence moves.
        if (found->fromShown == 0)
            found->fromRatio = found->toRatio;
        found->speed->setText(TemperatureScreenRules::rpm(fan.rpm));
    }
    for (Line& line : lines_)
        line.number->setVisible(fans.size() >= 2);
    summary_->setText(TemperatureScreenRules::fanLabel(fans));
    summary_->setVisible(!fans.isEmpty());
    fanless_->setVisible(fans.isEmpty());

    // The start values now hold what is drawn, so the progress can return to 0 without a visible
    // jump. This must come after the old progress was used above.
    progress_.jumpTo(0);
    // A tile coming into view shows its fans as they are.
    if (isVisible())
        progress_.change(1, motion());
    else
        progress_.jumpTo(1);
}

void FanTile::setMotionClock(OV3Transition::Clock clock)
{
    progress_.setClock(std::move(clock));
}

void FanTile::showMotion()
{
    const qreal progress = progress_.value();
    // The target is checked as well, because a transition resting at 0, as between the two steps
    // in setFans, must not delete rows that have yet to fade out.
    const bool settled = !progress_.isRunning() && progress_.target() == 1;
    for (auto line = lines_.begin(); line != lines_.end();) {
        if (settled && line->toShown == 0) {
            // Deleting the widget also takes its labels, bar and effect with it and removes it
            // from the layout. The erase returns the next line, so the loop must not advance
            // again.
            delete line->widget;
            line = lines_.erase(line);
            continue;
        }
        line->bar->setRatio(line->fromRatio + (line->toRatio - line->fromRatio) * progress);
        // At rest the exact end value is used, so a fully shown row compares as 1 and its effect
        // is switched off.
        const qreal shown = settled
            ? line->toShown
            : line->fromShown + (line->toShown - line->fromShown) * progress;
        // Drawn straight when at rest: an effect paints through a picture of its own.
        line->fade->setEnabled(shown < 1);
        line->fade->setOpacity(shown);
        // The height limit follows the presence, so the rows below slide instead of jumping: a row
        // 16 high that is half shown gets 8. A fully shown row has no limit.
        line->widget->setMaximumHeight(shown < 1
                ? int(std::round(shown * line->widget->sizeHint().height()))
                : QWIDGETSIZE_MAX);
        ++line;
    }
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
    // The number is tested with isHidden, which tells whether it was hidden itself, even while the
    // whole tile is off screen. A disabled effect means a fully shown row, hence 1.
    for (const Line& line : lines_)
        rows.append({ line.number->isHidden() ? QString() : line.number->text(), line.bar->ratio(),
            line.speed->text(), line.fade->isEnabled() ? line.fade->opacity() : 1.0 });
    return rows;
}

QString FanTile::summaryText() const
{
    // Decided by the fans and not by the label's visibility, so the answer also holds while the
    // tile is not on screen.
    return fans_.isEmpty() ? QString() : summary_->text();
}

QString FanTile::fanlessText() const
{
    return fans_.isEmpty() ? fanless_->text() : QString();
}
