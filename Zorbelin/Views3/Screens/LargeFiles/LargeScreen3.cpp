/*
 * Lays out the large-files screen and keeps it in step with its LargeScreenState. The constructor
 * builds the widgets of both situations, introduction and results, once; after that each changed
 * signal of the state runs refresh(), which shows, hides and refills them. Controls call the
 * state's actions and do not touch other widgets, so a click comes back as a changed signal. The
 * file rows are the exception to building once: rebuildList() makes them anew when the listed
 * files or the largest size change. refresh() ends by bringing the confirmation in line with the
 * state.
 */
#include "Views3/Screens/LargeFiles/LargeScreen3.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Chip.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Surfaces/OV3FlowLayout.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Models/LargeFile.h"
#include "Platform/Paths.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/ScreenButton.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Components/SelectionFooter.h"
#include "Views3/Screens/LargeFiles/LargeFileRow3.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using OV3Stack::text;

namespace
{

OV3InfoBox* infoBox(const QString& name, const QString& title, const QString& message)
{
    auto* box = new OV3InfoBox(title, message, OV3InfoTone::info);
    box->setObjectName(name);
    return box;
}

} // namespace

// The state is made in the initialiser list because makeIntro() and makeResults() already read
// from it. It is a child of the screen and is destroyed with it.
LargeScreen3::LargeScreen3(
    LargeScreenState::Services services, AppState* app, SheetHost3* sheets, QWidget* parent)
    : ListScreen(app, sheets, QStringLiteral("large-confirm-delete"), parent)
    , state_(new LargeScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-large"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget;
    situations_ = new QStackedLayout(body);
    // The order of these two calls fixes the indexes refresh() uses: 0 for the introduction, 1 for
    // the results.
    situations_->addWidget(makeIntro());
    situations_->addWidget(makeResults());
    outer->addWidget(body, 1);
    footer_ = makeFooter();
    outer->addWidget(footer_);

    hostSheets();
    connect(state_, &LargeScreenState::changed, this, &LargeScreen3::refresh);
    // Runs last, since refresh() uses widgets from the introduction, the results and the footer
    // without checking them for null.
    refresh();
}

// Gathers the services from the application. The state keeps plain pointers to them, so they have
// to outlive the screen. `now` is left unset, which makes the state use the system clock.
QWidget* LargeScreen3::make(const ScreenContext& context, QWidget* parent)
{
    LargeScreenState::Services services;
    services.results = &context.app.wynikiSkanow();
    services.scan = &context.app.largeScan();
    services.removal = &context.app.largeRemoval();
    services.toasts = &context.toasts;
    services.disk = &context.app.spaceScan().state();
    services.home = Platform::paths().home();
    return new LargeScreen3(std::move(services), &context.app, &context.sheets, parent);
}

QWidget* LargeScreen3::makeIntro()
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("intro"));
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(44, 46, 44, 24);
    outer->setSpacing(0);
    auto* orb = new OV3Orb(OV3::OrbStyle::amber, 130, QStringLiteral("archivebox"), 0.44, true);
    outer->addWidget(orb, 0, Qt::AlignHCenter);
    outer->addSpacing(26);
    auto* title = text(QStringLiteral("Największe pliki"), OV3Fonts::system(24, QFont::ExtraBold),
        OV3::Palette::ink());
    title->setAlignment(Qt::AlignHCenter);
    outer->addWidget(title);
    outer->addSpacing(8);
    auto* line = text(QStringLiteral("Filmy, archiwa i obrazy dysków ponad 500 MB. Sam wybierasz, "
                                     "co trafi do Kosza - nic nie zniknie bez Twojej decyzji."),
        OV3Fonts::system(13.5), OV3::Palette::ink2());
    line->setAlignment(Qt::AlignHCenter);
    line->setObjectName(QStringLiteral("intro-line"));
    line->setMaximumWidth(460);
    // Centred between stretches rather than by alignment, so its height follows its wrapping.
    auto* lineRow = new QHBoxLayout;
    lineRow->addStretch(1);
    // With 100 against 1 on each side the line gets nearly the whole width until it reaches its
    // maximum of 460; what is left over is then shared by the two stretches.
    lineRow->addWidget(line, 100);
    lineRow->addStretch(1);
    outer->addLayout(lineRow);
    outer->addSpacing(24);
    outer->addWidget(makeDiskCard());
    outer->addSpacing(22);
    auto* start
        = screenButton(QStringLiteral("Znajdź największe pliki"), QStringLiteral("magnifyingglass"),
            OV3ButtonStyleKind::primary(OV3::Theme::large), [this] { state_->startScan(); });
    start->setObjectName(QStringLiteral("intro-start"));
    outer->addWidget(start, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return frame;
}

// Holds both forms of the card, the waiting line and the figures with bar and legend. refresh()
// shows one of them, depending on whether the disk's size is known yet.
QWidget* LargeScreen3::makeDiskCard()
{
    auto* card = new OV3GlassCard(20, 18);
    card->setObjectName(QStringLiteral("disk-card"));
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(12);
    rows->addWidget(text(
        QStringLiteral("Dysk startowy"), OV3Fonts::system(13.5, QFont::Bold), OV3::Palette::ink()));
    diskWaiting_ = text(
        QStringLiteral("Sprawdzam dysk startowy…"), OV3Fonts::system(13), OV3::Palette::ink2());
    diskWaiting_->setObjectName(QStringLiteral("disk-waiting"));
    rows->addWidget(diskWaiting_);
    diskFigures_ = new QWidget;
    auto* figures = new QVBoxLayout(diskFigures_);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(12);
    diskBar_ = new OV3StorageBar(state_->diskSegments(), 16);
    diskBar_->setObjectName(QStringLiteral("disk-bar"));
    figures->addWidget(diskBar_);
    auto* legend = new QHBoxLayout;
    // Left empty here; refresh() fills in both legend texts once there are figures.
    diskUsed_ = text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink2());
    diskUsed_->setObjectName(QStringLiteral("disk-used"));
    diskFree_ = text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink2());
    diskFree_->setObjectName(QStringLiteral("disk-free"));
    diskFree_->setAlignment(Qt::AlignRight);
    legend->addWidget(diskUsed_);
    legend->addStretch(1);
    legend->addWidget(diskFree_);
    figures->addLayout(legend);
    rows->addWidget(diskFigures_);
    return card;
}

// Builds every part of the results side at once, in its order from top to bottom. Which parts are
// seen is decided in refresh(), so nothing here depends on whether a scan is running.
QWidget* LargeScreen3::makeResults()
{
    page_ = new ScreenPage;
    page_->scrollArea()->setObjectName(QStringLiteral("large-scroll"));
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 0, 44, 24);
    column->setSpacing(18);

    auto* header = new ScreenHeadRow(
        QStringLiteral("Sprzątanie"), QStringLiteral("Największe pliki"), state_->headTitle());
    head_ = header->head();
    head_->subtitleText()->setObjectName(QStringLiteral("head-subtitle"));
    auto* stop = screenButton(QStringLiteral("Zatrzymaj"), QStringLiteral("stop.fill"),
        OV3ButtonStyleKind::ghost(), [this] { state_->stopScan(); });
    stop->setObjectName(QStringLiteral("stop"));
    // The header gets two groups of buttons, this one for a running scan and idleButtons_ for the
    // rest of the time. refresh() shows exactly one of them.
    stopButton_ = header->addActions({ stop }, 0, 24);
    auto* rescan
        = screenButton(QStringLiteral("Skanuj ponownie"), QStringLiteral("arrow.clockwise"),
            OV3ButtonStyleKind::primary(OV3::Theme::large), [this] { state_->startScan(); });
    rescan->setObjectName(QStringLiteral("rescan"));
    // This button and the next call the same action, which picks a folder when none is set and
    // goes back to the home folder when one is. One of the two is visible at a time, so the label
    // always fits what the click will do.
    otherFolder_ = screenButton(QStringLiteral("Inny folder…"), QStringLiteral("folder"),
        OV3ButtonStyleKind::ghost(), [this] { state_->folderAction(); });
    otherFolder_->setObjectName(QStringLiteral("other-folder"));
    wholeHome_ = screenButton(QStringLiteral("Cały dom"), QStringLiteral("house"),
        OV3ButtonStyleKind::ghost(), [this] { state_->folderAction(); });
    wholeHome_->setObjectName(QStringLiteral("whole-home"));
    idleButtons_ = header->addActions({ rescan, otherFolder_, wholeHome_ }, 10, 24);
    column->addWidget(header);

    FDABanner* access = documentsAccessBanner();
    access->setObjectName(QStringLiteral("access-banner"));
    accessBanner_ = access;
    column->addWidget(access);

    // The chips wrap onto a second row in a narrow window, so none of them is out of sight.
    auto* chipsRow = new QWidget;
    chipsRow->setObjectName(QStringLiteral("chips"));
    auto* chips = new OV3FlowLayout(8, chipsRow);
    for (LargeFileFilter filter : allLargeFileFilters) {
        auto* chip = new OV3Chip(LargeFileFilters::rawValue(filter), state_->filter() == filter,
            [this, filter] { state_->setFilter(filter); });
        chip->setObjectName(QStringLiteral("chip"));
        // Kept in the order of allLargeFileFilters, because refresh() matches chips to filters by
        // index.
        chips_.append(chip);
        chips->addWidget(chip);
    }
    column->addWidget(chipsRow);

    FDABanner* partial = partialResultBanner();
    partial->setObjectName(QStringLiteral("partial-notice"));
    partialNotice_ = partial;
    column->addWidget(partial);

    scanning_ = new OV3ScanProgress({}, std::nullopt,
        QStringLiteral("Szukam plików większych niż 500 MB…"), std::nullopt, OV3::Palette::blue(),
        QStringLiteral("magnifyingglass"));
    scanning_->setObjectName(QStringLiteral("scanning-card"));
    column->addWidget(scanning_);

    listRegion_ = new QWidget;
    listRegion_->setObjectName(QStringLiteral("list-region"));
    auto* region = new QVBoxLayout(listRegion_);
    region->setContentsMargins(0, 0, 0, 0);
    region->setSpacing(18);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("selection-bar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 2);
    barRow->setSpacing(12);
    // Both buttons run toggleAllListed(); refresh() shows the one whose label fits the current
    // selection.
    selectAll_
        = screenButton(QStringLiteral("Zaznacz wszystkie"), QStringLiteral("checkmark.square"),
            OV3ButtonStyleKind::ghostSmall(), [this] { state_->toggleAllListed(); });
    selectAll_->setObjectName(QStringLiteral("select-all"));
    unselectAll_ = screenButton(QStringLiteral("Odznacz wszystkie"), QStringLiteral("square"),
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->toggleAllListed(); });
    unselectAll_->setObjectName(QStringLiteral("unselect-all"));
    barRow->addWidget(selectAll_);
    barRow->addWidget(unselectAll_);
    listCount_ = text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink3());
    listCount_->setObjectName(QStringLiteral("list-count"));
    barRow->addWidget(listCount_, 0, Qt::AlignVCenter);
    barRow->addStretch(1);
    region->addWidget(bar);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("file-list"));
    // Stays empty until rebuildList() puts a card into it.
    listHost_ = new QVBoxLayout(list);
    listHost_->setContentsMargins(0, 0, 0, 0);
    region->addWidget(list);
    column->addWidget(listRegion_);

    // Remembers what the card says from the start, so refresh() can tell when its text has to
    // change.
    shownEmptyCard_ = state_->emptyCard();
    emptyCard_
        = infoBox(QStringLiteral("empty-card"), shownEmptyCard_.title, shownEmptyCard_.message);
    column->addWidget(emptyCard_);
    filterNotice_
        = infoBox(QStringLiteral("filter-notice"), QStringLiteral("Brak plików dla tego filtra"),
            QStringLiteral("Żaden ze znalezionych plików nie pasuje do wybranego filtra. Wybierz "
                           "„Wszystkie”, aby zobaczyć pełną listę."));
    column->addWidget(filterNotice_);
    column->addStretch(1);
    return page_;
}

QWidget* LargeScreen3::makeFooter()
{
    // The click just raises the state's confirmation flag; no file is moved from here. The button
    // is made before the footer, which takes it as an argument.
    removeButton_ = screenButton(QStringLiteral("Przenieś do Kosza"), QStringLiteral("trash"),
        OV3ButtonStyleKind::primary(OV3::Theme::large), [this] { state_->setConfirmDelete(true); });
    removeButton_->setObjectName(QStringLiteral("remove"));
    auto* footer = new SelectionFooter(OV3Fonts::system(15, QFont::Bold), removeButton_);
    footerHeadline_ = footer->headline();
    footerNote_ = footer->note();
    return footer;
}

void LargeScreen3::appeared()
{
    state_->appeared();
}

// Copies the whole state into the widgets, whatever has changed. It runs on every changed signal,
// also while a scan reports progress, so the costly parts, the rows and the empty card's text,
// compare with what was shown last and are skipped when equal.
void LargeScreen3::refresh()
{
    const LargeScreenState& s = *state_;
    const bool intro = s.showIntro();
    situations_->setCurrentIndex(intro ? 0 : 1);
    footer_->setVisible(!intro);

    const bool figures = s.hasDiskFigures();
    diskWaiting_->setVisible(!figures);
    diskFigures_->setVisible(figures);
    // Until the disk's size is known the old texts stay as they are, hidden together with their
    // container.
    if (figures) {
        diskBar_->setSegments(s.diskSegments());
        diskUsed_->setText(s.diskUsedText());
        diskFree_->setText(s.diskFreeText());
    }

    const bool scanning = s.scanning();
    head_->subtitleText()->setText(s.headTitle());
    stopButton_->setVisible(scanning);
    idleButtons_->setVisible(!scanning);
    // Disabling the container disables the buttons in it. This matters during a removal: no scan
    // is running then, so the buttons are visible, but a new scan may not start.
    idleButtons_->setEnabled(s.canRescan());
    otherFolder_->setVisible(!s.wskazanyFolder());
    wholeHome_->setVisible(s.wskazanyFolder().has_value());
    accessBanner_->setVisible(accessLimited());
    // For instance, chips_[2] was made for allLargeFileFilters[2], so it becomes active when that
    // filter is the chosen one and inactive otherwise.
    for (qsizetype i = 0; i < chips_.size(); ++i)
        static_cast<OV3Chip*>(chips_[i])->setActive(
            allLargeFileFilters[std::size_t(i)] == s.filter());
    partialNotice_->setVisible(s.showsPartialNotice());
    scanning_->setVisible(scanning);
    if (scanning)
        scanning_->setValues(
            { OV3ScanMetric(QStringLiteral("doc.fill"),
                  LargeScreenState::scannedText(s.scannedCount()), OV3::Palette::blue()),
                OV3ScanMetric(QStringLiteral("archivebox.fill"),
                    LargeScreenState::foundText(s.foundCount()), OV3::Palette::amber()) },
            std::nullopt, QStringLiteral("Szukam plików większych niż 500 MB…"), s.scanPath());

    const LargeScreenState::Result result = s.result();
    // At most one of the list, the empty card and the filter notice is visible, since each is tied
    // to a different Result. During a scan without matching files none of them is, and the
    // scanning card stands alone.
    listRegion_->setVisible(result == LargeScreenState::Result::list);
    const bool all = s.allListedSelected();
    selectAll_->setVisible(!all);
    unselectAll_->setVisible(all);
    listCount_->setText(s.listCountText());
    // Called even when the list is hidden, so the rows of files that are gone do not linger behind
    // it.
    rebuildList();
    emptyCard_->setVisible(result == LargeScreenState::Result::emptyCard);
    const LargeScreenState::Card card = s.emptyCard();
    if (card != shownEmptyCard_) {
        shownEmptyCard_ = card;
        emptyCard_->titleText()->setText(card.title);
        emptyCard_->messageText()->setText(card.message);
    }
    filterNotice_->setVisible(result == LargeScreenState::Result::filterNotice);

    footerHeadline_->setText(s.footerHeadline());
    footerNote_->setText(s.footerNote());
    removeButton_->setEnabled(s.canRemove());
    // A changed selection does not rebuild the rows, so their tick boxes are repainted here to
    // show what the binding now returns. This has to follow rebuildList(), or the search would
    // find boxes about to be replaced.
    for (QWidget* check : findChildren<QWidget*>(QStringLiteral("file-check")))
        check->update();
    presentConfirmation();
}

// Rebuilding throws away the rows together with their hover and keyboard focus, hence the
// comparison first. It looks at the shared pointers and their order, not at what the files hold.
void LargeScreen3::rebuildList()
{
    const QList<std::shared_ptr<LargeFile>> shown = state_->filteredFiles();
    qint64 largest = 0;
    // Measured over the whole result, not just the filtered files, because meterFraction() uses
    // the same base. If a hidden 10 GB file leaves the result and the largest is now 4 GB, the
    // same rows need longer meters: a 2 GB file goes from 0.2 to 0.5.
    for (const auto& file : state_->files())
        largest = std::max(largest, file->size());
    if (listBuilt_ && shown == listed_ && largest == listedLargest_)
        return;
    // Recorded before the return for an empty list, so an empty list too is cleared once and then
    // left alone.
    listBuilt_ = true;
    listed_ = shown;
    listedLargest_ = largest;
    OV3Stack::clear(listHost_);
    if (shown.isEmpty())
        return;
    auto* card = new OV3ListCard;
    card->setObjectName(QStringLiteral("file-card"));
    const QDateTime now = state_->now();
    const QString home = state_->home();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The binding holds the file weakly and does not keep it alive. Once the file is gone,
        // reading gives false and writing does nothing.
        std::weak_ptr<LargeFile> weak = shown[i];
        OV3Binding<bool> selected { [this, weak] {
                                       const auto f = weak.lock();
                                       return f && state_->isSelected(*f);
                                   },
            [this, weak](bool on) {
                if (const auto f = weak.lock())
                    state_->setSelected(*f, on);
            } };
        // Each row but the last gets a divider: with three files the flag is true, true, false.
        card->addRow(new LargeFileRow3(shown[i], std::move(selected),
            state_->meterFraction(*shown[i]), i + 1 < shown.size(), home, now));
    }
    listHost_->addWidget(card);
    // The rows are made after the footer below them: Tab reads them first.
    QList<QWidget*> chain = OV3TabChain::focusable(listHost_);
    // The chain ends with the footer's button, so that Tab goes from the last row to it. It is put
    // together after each rebuild because the new rows are new widgets.
    chain << removeButton_;
    OV3TabChain::order(chain);
}

// Called at the end of each refresh(), so setting the confirmation flag in the state is enough to
// bring this up. The text is taken from the state by the callback, with the count and size of the
// current selection.
void LargeScreen3::presentConfirmation()
{
    followRemovalConfirmation<LargeScreen3>(
        this, [](LargeScreen3& screen) { return screen.state().confirmCopy(); });
}
