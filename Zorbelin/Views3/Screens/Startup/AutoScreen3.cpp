/*
 * Builds the startup-items screen once and then keeps its widgets in step with an AutoScreenState.
 * The first showing makes the state start a listing; its `changed` signal updates texts and
 * visibility, while `listReplaced` throws the rows away and starts building them again. Rows are
 * added in steps, driven by the scroll bar's position and range. A switch clicked in a row goes
 * through the toggle service set up in make(), which also has the startup check read again.
 */
#include "Views3/Screens/Startup/AutoScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Surfaces/OV3FooterBar.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/Startup/AutoStartupRow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QString kLoadingStatus = QStringLiteral("Sprawdzam aplikacje uruchamiane razem z macOS…");

} // namespace

// The state is made in the initializer list because makeHeader() and makeFooter() already read
// their texts from it. The loading card, the list and the empty box are all put in the column
// here; refresh() decides which one is seen.
AutoScreen3::AutoScreen3(AutoScreenState::Services services, QWidget* parent)
    : QWidget(parent)
    , state_(new AutoScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-auto"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new ScreenPage(this);
    page_->scrollArea()->setObjectName(QStringLiteral("auto-scroll"));
    outer->addWidget(page_);
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 34, 44, 24);
    column->setSpacing(24);

    column->addWidget(makeHeader());

    intro_ = new OV3InfoBox(QStringLiteral("Co to jest autostart?"),
        QStringLiteral("Niektóre programy działają w tle i są potrzebne, na przykład chmura albo "
                       "antywirus. Przed wyłączeniem przeczytaj opis pod nazwą."),
        OV3InfoTone::info);
    intro_->setObjectName(QStringLiteral("auto-intro"));
    column->addWidget(intro_);

    loading_ = new OV3ScanProgress({}, std::nullopt, kLoadingStatus, std::nullopt,
        OV3::a1(OV3::Theme::autoTheme), QStringLiteral("bolt.fill"));
    loading_->setObjectName(QStringLiteral("auto-loading"));
    column->addWidget(loading_);

    listCard_ = new OV3ListCard;
    listCard_->setObjectName(QStringLiteral("auto-list"));
    column->addWidget(listCard_);

    empty_ = new OV3InfoBox(QStringLiteral("Brak programów w autostarcie"),
        QStringLiteral("Nie znaleziono aplikacji ani usług uruchamianych razem z macOS. To dobrze "
                       "- nic nie spowalnia startu Twojego Maca."),
        OV3InfoTone::info);
    empty_->setObjectName(QStringLiteral("auto-empty"));
    column->addWidget(empty_);
    // Takes the spare height, so short content stays at the top of the page.
    column->addStretch(1);

    footer_ = makeFooter();
    page_->setFooter(footer_);

    // Both signals are needed: the value changes when the user scrolls, the range when rows are
    // added or the window is resized, which can bring the end of the list within reach without any
    // scrolling.
    QScrollBar* scroll = page_->scrollArea()->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this, &AutoScreen3::buildRowsInReach);
    connect(scroll, &QScrollBar::rangeChanged, this, &AutoScreen3::buildRowsInReach);
    connect(state_, &AutoScreenState::listReplaced, this, &AutoScreen3::rebuildList);
    connect(state_, &AutoScreenState::changed, this, &AutoScreen3::refresh);
    // No signal has been sent yet, so the first update is made by hand. With no items and no scan
    // the state asks for the empty box; showEvent() replaces it with the loading card when it
    // starts the listing.
    rebuildList();
    refresh();
}

// Sets only the logger and the toggle; the AutoScreenState constructor fills in the listing, the
// owner resolver and its pool.
QWidget* AutoScreen3::make(const ScreenContext& context, QWidget* parent)
{
    AutoScreenState::Services services;
    services.logger = &context.logger;
    // A switch changes what starts with the Mac: the check's startup tile is read again.
    QPointer<SmartCareOrchestrator> check(&context.orchestrator);
    // Wraps the real switch. The continuation runs on the application object's thread and holds
    // the check through a QPointer, since the check may be gone by the time the switch ends.
    services.toggle = [check](const StartupItem& item, bool enable) {
        return StartupManager::toggle(item, enable)
            .then(QCoreApplication::instance(), [check](const StartupToggleResult& result) {
                // Done for every kind of result, failed and cancelled ones included.
                if (check)
                    check->refresh(SmartCareCategory::autostart);
                // Passed on unchanged: the row state's own continuation hangs on this future and
                // needs the result.
                return result;
            });
    };
    return new AutoScreen3(std::move(services), parent);
}

// Collected from the card's layout, so items whose rows are not built yet are missing: of 100
// items, 40 rows come back after the first step. Layout entries that are not startup rows are
// skipped.
QList<AutoStartupRow*> AutoScreen3::rows() const
{
    QList<AutoStartupRow*> rows;
    QVBoxLayout* column = listCard_->contentLayout();
    for (int i = 0; i < column->count(); ++i)
        if (auto* row = qobject_cast<AutoStartupRow*>(column->itemAt(i)->widget()))
            rows.append(row);
    return rows;
}

QWidget* AutoScreen3::makeHeader()
{
    auto* header = new ScreenHeadRow(
        QStringLiteral("Sprzątanie"), QStringLiteral("Aplikacje przy starcie"), state_->subtitle());
    head_ = header->head();
    head_->subtitleText()->setObjectName(QStringLiteral("auto-subtitle"));
    header->addGap();
    rescan_ = new OV3Button(QStringLiteral("Skanuj ponownie"), QStringLiteral("arrow.clockwise"),
        OV3ButtonStyleKind::ghostSmall(), false, [this] { state_->startScan(); });
    rescan_->setObjectName(QStringLiteral("auto-rescan"));
    header->addTrailing(rescan_);
    return header;
}

// Keeps footerSummary_ for refresh() to rewrite. The bar's first layout item is taken out by
// index, so nothing may be inserted ahead of it before that; takeAt() gives up ownership, hence
// the delete.
QWidget* AutoScreen3::makeFooter()
{
    auto* outer = new QWidget;
    outer->setObjectName(QStringLiteral("auto-footer"));
    auto* padding = new QVBoxLayout(outer);
    padding->setContentsMargins(44, 14, 44, 22);
    auto* bar = new OV3FooterBar;
    footerSummary_ = OV3Stack::text(
        state_->footerSummary(), OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink());
    footerSummary_->setObjectName(QStringLiteral("auto-footer-summary"));
    auto* note = OV3Stack::text(QStringLiteral("zmiany działają od następnego uruchomienia Maca"),
        OV3Fonts::system(12), OV3::Palette::ink3());
    bar->addWidget(OV3Stack::column({ footerSummary_, note }, 2));
    // The texts lead, the flexible space after them: the bar's leading stretch goes.
    delete bar->rowLayout()->takeAt(0);
    padding->addWidget(bar);
    return outer;
}

// Can run more than once for the same screen. The state ignores the call while it has items or is
// scanning, but lists again if the last listing found nothing.
void AutoScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_->appeared();
}

// Sets everything from the state, so it can be called at any time after construction. During a
// rescan the old items are still there, so content() stays `list` and the rows remain visible
// until the new list arrives.
void AutoScreen3::refresh()
{
    const AutoScreenState& s = *state_;
    head_->subtitleText()->setText(s.subtitle());
    // startScan() emits `changed` before it starts the listing, so the button is already disabled
    // when its click handler returns.
    rescan_->setEnabled(s.canRescan());
    intro_->setVisible(s.showsIntroNotice());
    loading_->setVisible(s.content() == AutoScreenState::Content::loading);
    listCard_->setVisible(s.content() == AutoScreenState::Content::list);
    empty_->setVisible(s.content() == AutoScreenState::Content::empty);
    footer_->setVisible(s.showsFooter());
    footerSummary_->setText(s.footerSummary());
}

void AutoScreen3::rebuildList()
{
    // Every listing makes new items, so every row is built anew and open notices close.
    OV3Stack::clear(listCard_->contentLayout());
    // Must be zero before the call below; a count left from the old list would skip the first rows
    // of the new one.
    builtRows_ = 0;
    buildRowsInReach();
}

// With a viewport 600 high and a maximum of 2000, a scroll value of 1300 leaves 700 and builds
// nothing, while 1400 leaves 600 and builds the next step.
void AutoScreen3::buildRowsInReach()
{
    const QList<AutoRowState*>& rows = state_->rows();
    if (builtRows_ >= rows.size())
        return;
    const QScrollArea* area = page_->scrollArea();
    const QScrollBar* scroll = area->verticalScrollBar();
    // The first step is built at once; each later one once the view is within a screen of
    // the end. Adding rows changes the range, which asks again.
    if (builtRows_ > 0 && scroll->maximum() - scroll->value() > area->viewport()->height())
        return;
    // The last step is cut to what is left: 100 items are built up to 40, then 80, then 100.
    const qsizetype end = std::min(rows.size(), builtRows_ + rowsPerStep);
    for (; builtRows_ < end; ++builtRows_)
        listCard_->addRow(new AutoStartupRow(*rows[builtRows_], state_->owners()));
}
