/*
 * Builds the widgets of one task's row once, then keeps them in step with the screen's state. The
 * constructor ends with a refresh, and the same refresh runs after each change the state reports,
 * so texts, visibility and enabling are set in one place. Clicks go the other way, into the
 * state's run or dismissError, and the row shows their result only when the state signals a
 * change. Hover stays inside the row: the event filter moves hover_, and the main line paints
 * itself from its value.
 */
#include "Views3/Screens/Maintenance/MaintenanceRow.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Components/ErrorNoticeBox.h"
#include "Views3/Screens/Maintenance/MaintenanceProgress.h"
#include "Views3/Screens/Maintenance/MaintenanceScreenState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

// The tile's colour style and its symbol name; the name points to a string literal, so nothing has
// to free it.
struct Look {
    OV3::IconStyle style;
    const char* symbol;
};

Look look(MaintenanceTask task)
{
    switch (task) {
    case MaintenanceTask::snapshots:
        return { OV3::IconStyle::indigo, "clock.arrow.circlepath" };
    case MaintenanceTask::searchIndex:
        return { OV3::IconStyle::amber, "magnifyingglass" };
    case MaintenanceTask::periodic:
        return { OV3::IconStyle::blue, "moon.stars.fill" };
    case MaintenanceTask::memory:
        return { OV3::IconStyle::teal, "memorychip" };
    }
    // Reached only by a value outside the enumerators above. The switch has no default label, so a
    // compiler can warn when a new task is left out.
    return { OV3::IconStyle::grey, "" };
}

// The row's main line, grey while the pointer is over it.
class MaintenanceRowLine : public QWidget
{
public:
    // Keeps a reference to the row's transition, not a copy, so each paint reads the value the
    // animation has reached.
    MaintenanceRowLine(const OV3Transition& hover)
        : hover_(hover)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At 0 nothing is painted and the background behind the line shows through; above 0 the
        // fill follows the animation's progress.
        const qreal progress = hover_.value();
        if (progress <= 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), OV3Row::hoverFill(progress));
    }

private:
    const OV3Transition& hover_;
};

} // namespace

MaintenanceRow::MaintenanceRow(
    MaintenanceScreenState& state, MaintenanceTask task, bool showsDivider, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , task_(task)
{
    setObjectName(QStringLiteral("maintenance-row-") + MaintenanceTasks::names.rawValue(task));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    main_ = new MaintenanceRowLine(hover_);
    main_->setMinimumHeight(44);
    // Enter and Leave are sent to the widget under the pointer, so the row has to watch main_ for
    // them. The error box lies outside main_ and does not turn the line grey.
    main_->installEventFilter(this);
    // Each step of the animation asks for a repaint; without this the fill would change only when
    // something else repainted the line.
    connect(&hover_, &OV3Transition::changed, main_, qOverload<>(&QWidget::update));
    auto* line = new QHBoxLayout(main_);
    line->setContentsMargins(18, 13, 18, 13);
    line->setSpacing(14);

    icon_ = new OV3Icon3D(look(task).style, 40, symbol(task));
    line->addWidget(icon_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(
        OV3Stack::text(MaintenanceTasks::title(task), OV3::Font2::rowTitle(), OV3::Palette::ink()));
    // The badge exists only for recommended tasks. For the others recommended_ stays null, which
    // refresh has to check.
    if (MaintenanceTasks::recommended(task)) {
        recommended_ = new OV3Badge(QStringLiteral("ZALECANE"), OV3BadgeKind::impactLow);
        recommended_->setObjectName(QStringLiteral("maintenance-recommended"));
        titleRow->addWidget(recommended_, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(OV3Stack::text(
        MaintenanceTasks::description(task), OV3::Font2::rowDetail(), OV3::Palette::ink2()));
    // Created empty, like the success text below; the refresh at the end of the constructor fills
    // or hides them before the row is first shown.
    extra_ = OV3Stack::text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink3());
    extra_->setObjectName(QStringLiteral("maintenance-extra"));
    texts->addWidget(extra_);
    successLine_ = new QWidget;
    auto* successRow = new QHBoxLayout(successLine_);
    successRow->setContentsMargins(0, 2, 0, 0);
    successRow->setSpacing(5);
    const OV3Font successFont = OV3Fonts::system(12.5, QFont::DemiBold);
    successRow->addWidget(
        new SymbolGlyph(QStringLiteral("checkmark.circle.fill"), 12.5, OV3::Palette::vOK()), 0,
        Qt::AlignTop);
    success_ = OV3Stack::text(QString(), successFont, OV3::Palette::vOK());
    success_->setObjectName(QStringLiteral("maintenance-success"));
    successRow->addWidget(success_, 1);
    texts->addWidget(successLine_);
    line->addLayout(texts, 1);
    line->addSpacing(8);

    auto* end = new QWidget;
    auto* endLayout = new QHBoxLayout(end);
    endLayout->setContentsMargins(0, 4, 0, 0);
    // The button passes a list with just this row's task, through the same run that the run-all
    // button uses with several.
    run_ = new OV3Button(QStringLiteral("Wykonaj"), QStringLiteral("play.fill"),
        OV3ButtonStyleKind::ghostSmall(), false, [this] { state_.run({ task_ }); });
    run_->setObjectName(QStringLiteral("maintenance-run"));
    run_->setAccessibleName(QStringLiteral("Wykonaj: ") + MaintenanceTasks::title(task));
    endLayout->addWidget(run_);
    progress_ = maintenanceProgress(QStringLiteral("Wykonuję…"));
    progress_->setObjectName(QStringLiteral("maintenance-progress"));
    endLayout->addWidget(progress_);
    line->addWidget(end, 0, Qt::AlignTop);
    column->addWidget(main_);

    errorSlot_ = new QWidget;
    errorSlot_->setObjectName(QStringLiteral("maintenance-error"));
    errorHost_ = new QVBoxLayout(errorSlot_);
    errorHost_->setContentsMargins(18, 0, 18, 12);
    column->addWidget(errorSlot_);

    if (showsDivider) {
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, OV3::Palette::lineGlass());
        divider->setPalette(palette);
        column->addWidget(divider);
    }

    // The signal does not say which task changed, so each row re-reads its own answers. The first
    // refresh is called by hand because no signal has come yet.
    connect(&state_, &MaintenanceScreenState::changed, this, &MaintenanceRow::refresh);
    refresh();
}

// Widens the literal as Latin-1, which is enough because the names in look are plain ASCII.
QString MaintenanceRow::symbol(MaintenanceTask task)
{
    return QString::fromLatin1(look(task).symbol);
}

qreal MaintenanceRow::iconOpacity() const
{
    return icon_->opacity();
}

// Can be called at any time and as often as needed: the values come from the state, and only the
// error box is created anew, when its text differs.
void MaintenanceRow::refresh()
{
    const bool running = state_.isRunning(task_);
    // A task that cannot run now has its tile at half opacity. This depends on isRunnable alone,
    // so another task's run greys the button but not the tile.
    icon_->setOpacity(state_.isRunnable(task_) ? 1.0 : 0.5);
    if (recommended_)
        recommended_->setVisible(state_.showsRecommended(task_));
    const std::optional<QString> extra = state_.extraLine(task_);
    extra_->setText(extra.value_or(QString()));
    extra_->setVisible(extra.has_value());
    const std::optional<QString> success = state_.successLine(task_);
    success_->setText(success.value_or(QString()));
    successLine_->setVisible(success.has_value());
    // The button keeps its focus: it is hidden only while its own task runs.
    run_->setVisible(!running);
    // While a different task runs, this button stays visible but disabled, because runEnabled is
    // false as long as any task runs.
    run_->setEnabled(state_.runEnabled(task_));
    progress_->setVisible(running);

    const std::optional<QString> error = state_.failureText(task_);
    // The box is rebuilt only when the text differs from the one last shown, so unrelated changes
    // leave the existing box and its focus alone. Going from no error to "A" builds a box, "A"
    // again keeps it, and no error clears it.
    if (error != shownError_) {
        shownError_ = error;
        OV3Stack::clear(errorHost_);
        if (error) {
            errorHost_->addWidget(errorNoticeBox(
                *error, [this] { state_.dismissError(task_); }, QStringLiteral("maintenance")));
        }
    }
    // The slot's layout has a bottom margin of 12, so an empty slot left visible would still take
    // up space under the row.
    errorSlot_->setVisible(error.has_value());
}

bool MaintenanceRow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter starts the animation towards 1 and Leave towards 0. The event is not swallowed: the
    // base filter answers, and main_ still receives it.
    if (watched == main_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        hovered_ = event->type() == QEvent::Enter;
        hover_.change(hovered_ ? 1 : 0, OV3Motion::hover());
    }
    return QWidget::eventFilter(watched, event);
}
