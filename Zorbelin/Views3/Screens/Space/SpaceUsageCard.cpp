/*
 * Shows how the measured space is used: a headline, a progress row while a scan runs, a segmented
 * bar on a grey track, and a legend. Data flows one way: refresh() pulls texts, scan state and
 * segments from the model and hands them to the child widgets, which paint from what they were
 * last given. The card makes no connection to the model's signals, so its holder calls refresh()
 * after a change.
 */
#include "Views3/Screens/Space/SpaceUsageCard.h"

#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/ScanState.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"
#include "Views3/Screens/Space/SpaceScreenStyle.h"
#include "Views3/Screens/Space/SpaceSpinner.h"
#include "Views3/Screens/Space/SpaceUsageLegend.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace
{

OV3Font titleFont()
{
    return OV3Fonts::system(17, QFont::Bold);
}

OV3Font countsFont()
{
    return OV3Fonts::system(13, QFont::Normal, true);
}

OV3Font progressFont()
{
    return OV3Fonts::system(13);
}

} // namespace

// The title and the counts on one shared baseline; the title gives way first.
class SpaceUsageCard::Headline : public QWidget
{
public:
    explicit Headline(SpaceUsageCard* card)
        : QWidget(card)
        , card_(card)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The title's line height alone sets the height, as the counts share its baseline in a
        // smaller font.
        return { 400, int(std::ceil(OV3Text::lineHeight(titleFont()))) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF title(titleFont().font);
        const QFontMetricsF counts(countsFont().font);
        const qreal countsWidth = OV3Text::size(countsFont(), card_->counts_).width();
        const qreal baseline = title.ascent();
        // The counts keep their full width and the title gets what is left after 20 for the gap:
        // at width 400 with counts 120 wide, that is 260. In a very narrow card the room stops at
        // 0 instead of going negative.
        const qreal titleRoom = std::max<qreal>(0, width() - countsWidth - 12 - 8);
        painter.setPen(OV3::Palette::ink());
        OV3Text::draw(painter, QRectF(0, 0, titleRoom, title.height()),
            Qt::AlignLeft | Qt::AlignTop, titleFont(),
            title.elidedText(card_->title_, Qt::ElideRight, titleRoom));
        painter.setPen(OV3::Palette::ink2());
        // Both texts are drawn from the top of their rectangles, so the counts start lower by the
        // difference in ascents: with ascents of 16 and 12 they start at y = 4, and the baselines
        // meet.
        OV3Text::draw(painter,
            QRectF(width() - countsWidth - 1, baseline - counts.ascent(), countsWidth + 1,
                counts.height()),
            Qt::AlignRight | Qt::AlignTop, countsFont(), card_->counts_);
    }

private:
    // Not owned: the card is this widget's parent. The texts are read from it at paint time, so a
    // change to them needs an update() here.
    SpaceUsageCard* card_;
};

// "Sprawdzam foldery… name", cut in the middle when long.
class SpaceUsageCard::ProgressLine : public QWidget
{
public:
    using QWidget::QWidget;

    void setText(const QString& text)
    {
        // An unchanged text asks for no repaint, which keeps repeated refreshes during a scan
        // cheap.
        if (text == text_)
            return;
        text_ = text;
        update();
    }
    const QString& text() const { return text_; }

    QSize sizeHint() const override
    {
        return { 200, int(std::ceil(OV3Text::lineHeight(progressFont()))) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(OV3::Palette::ink2());
        // The text is cut only while painting, so text() still returns it whole and a resize cuts
        // it afresh to the new width.
        OV3Text::draw(painter, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, progressFont(),
            QFontMetricsF(progressFont().font).elidedText(text_, Qt::ElideMiddle, width()));
    }

private:
    QString text_;
};

// The grey capsule that shows where no segment lies, under the bar itself.
class SpaceUsageCard::Track : public QWidget
{
public:
    explicit Track(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(int(barHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* layout = new QVBoxLayout(this);
        // With no margins the bar, which has the same height, covers the track exactly, and the
        // grey shows only where the bar paints nothing.
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(OV3Shapes::capsule(QRectF(rect())), SpaceScreenStyle::neutralGrey(0.14));
    }
};

SpaceUsageCard::SpaceUsageCard(SpaceScreenModel& model, QWidget* parent)
    : OV3GlassCard(20, 20, parent)
    , model_(model)
{
    setObjectName(QStringLiteral("space-usage"));
    auto* column = contentLayout();
    column->setSpacing(14);

    headline_ = new Headline(this);
    column->addWidget(headline_);

    progressRow_ = new QWidget(this);
    auto* progress = new QHBoxLayout(progressRow_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(10);
    spinner_ = new SpaceSpinner(OV3::Palette::cyan(), progressRow_);
    progress->addWidget(spinner_);
    progressText_ = new ProgressLine(progressRow_);
    progress->addWidget(progressText_, 1);
    column->addWidget(progressRow_);

    auto* track = new Track(this);
    bar_ = new OV3StorageBar({}, barHeight, track);
    track->layout()->addWidget(bar_);
    column->addWidget(track);

    legend_ = new SpaceUsageLegend(this);
    column->addWidget(legend_);
    // Last, because refresh() uses every child made above.
    refresh();
}

QString SpaceUsageCard::progress() const
{
    // The line keeps its last text after a scan ends, so the row's state decides whether there is
    // progress to report.
    return showsProgress() ? progressText_->text() : QString();
}

bool SpaceUsageCard::showsProgress() const
{
    // isVisible() would also be false while the card or its window is not shown; isHidden() tells
    // the row's own state.
    return !progressRow_->isHidden();
}

void SpaceUsageCard::refresh()
{
    const QString title = model_.usageTitle();
    const QString counts = model_.countsText();
    // The headline repaints and its accessible value is set only when one of the two texts
    // differs.
    if (title != title_ || counts != counts_) {
        title_ = title;
        counts_ = counts;
        headline_->update();
        ov3SetAccessibleValue(headline_, title_ + QStringLiteral(", ") + counts_);
    }
    const bool scanning = model_.scanState().isScanning();
    progressRow_->setHidden(!scanning);
    if (scanning)
        progressText_->setText(model_.progressText());
    // Fetched once, so the bar and the legend show the same segments.
    const OV3StorageSegments segments = model_.usageSegments();
    bar_->setSegments(segments);
    legend_->setSegments(segments);
}
