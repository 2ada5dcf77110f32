/*
 * Lays out three pages once, for a running shred, a filled queue and an empty one, then keeps them
 * in step with a ShredderScreenState, which holds the data. Clicks, drags and drops call the
 * state, and its signals bring back the new picture: changed() leads to refresh(),
 * progressChanged() to refreshProgress() and queueChanged() to followQueue(). The two banners are
 * shared by the queue and empty pages and move between them. Rows sit in reveals, so a removed row
 * can stay in rows_ while it eases out, and loops that mean the queue's rows have to ask
 * isPresented().
 */
#include "Views3/Screens/Shredder/ShredderScreen3.h"

#include "App/AppState.h"
#include "App/ShredStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3Meter.h"
#include "DesignSystem3/Motion/OV3Reveal.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Foundation/MainThread.h"
#include "Platform/Paths.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Components/SelectionFooter.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/Shredder/RejectionBanner3.h"
#include "Views3/Screens/Shredder/ResultBanner3.h"
#include "Views3/Screens/Shredder/ShredBanner.h"
#include "Views3/Screens/Shredder/ShredConfirmSheet.h"
#include "Views3/Screens/Shredder/ShredDropZone.h"
#include "Views3/Screens/Shredder/ShredRow3.h"
#include "Views3/SheetHost3.h"
#include "Views3/SheetRequests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using OV3Stack::text;

namespace
{

const QString kSheetSlot = QStringLiteral("shred-confirm");
const OV3Animation kDropEase = OV3Animation::easeOut(180);
// Banners come, and go, and rows go and come over the same short ease.
const OV3Animation kEase = OV3Animation::easeOut(180);
// The space under a banner, part of what opens and closes with it.
constexpr int kBannerGap = 16;
const QString kNote = QStringLiteral("Co warto wiedzieć: kopie w Time Machine i iCloud zostają. "
                                     "Usuniętych plików nie odzyskasz przez Finder ani z Kosza.");

// A refusal whose four seconds ran out leaves slower than one put away; a result goes at
// once when a run starts, as the shredding layout takes the screen.
OV3Animation leaving(std::optional<ShredderScreenState::BannerEnd> why)
{
    using End = ShredderScreenState::BannerEnd;
    if (why == End::timedOut)
        return OV3Animation::easeOut(300);
    if (why == End::runStarted)
        return {};
    // Being dismissed, cleared or followed by an accepted file ends up here, and so does a banner
    // with no end recorded, as on the first refresh.
    return kEase;
}

// The banner goes into a plain widget whose bottom margin is the gap, and the reveal moves that
// widget as a whole. A gap set on the outer column instead would stay behind when the banner is
// gone.
OV3Reveal* bannerReveal(QWidget* banner, const QString& name)
{
    auto* spaced = new QWidget;
    auto* column = new QVBoxLayout(spaced);
    column->setContentsMargins(0, 0, 0, kBannerGap);
    column->addWidget(banner);
    auto* reveal = new OV3Reveal(spaced, OV3Reveal::Entry::fromTop);
    reveal->setObjectName(name);
    return reveal;
}

OV3Button* button(const QString& title, const QString& symbol, OV3ButtonStyleKind kind,
    std::function<void()> action)
{
    return new OV3Button(title, symbol, kind, false, std::move(action));
}

} // namespace

ShredderScreen3::ShredderScreen3(
    ShredderScreenState::Services services, SheetHost3* sheets, QWidget* parent)
    : QWidget(parent)
    , state_(new ShredderScreenState(std::move(services), this))
    , sheets_(sheets)
{
    setObjectName(QStringLiteral("screen-shredder"));
    // Qt hands a drag to the nearest widget up the parent chain that accepts drops, so files held
    // over a label or a row still reach the handlers below.
    setAcceptDrops(true);
    // Each step of the fade repaints through the same method that refresh() calls, so the frame
    // and the tint follow one value.
    connect(&dropFade_, &OV3Transition::changed, this, &ShredderScreen3::showDropTargeting);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    layouts_ = new QStackedLayout;
    outer->addLayout(layouts_);

    // Both banners live as long as the screen, so one that leaves keeps its words while it
    // goes, and comes back from wherever it is.
    banners_ = new QWidget;
    // Created without a parent or a place: the first refresh() puts it into the slot that fits the
    // layout.
    banners_->setObjectName(QStringLiteral("banners"));
    auto* bannerColumn = new QVBoxLayout(banners_);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(0);
    rejectionBanner_ = new RejectionBanner3(QString(), [this] { state_->dismissRejection(); });
    rejectionReveal_ = bannerReveal(rejectionBanner_, QStringLiteral("rejection-reveal"));
    bannerColumn->addWidget(rejectionReveal_);
    resultBanner_ = new ResultBanner3(0, 0, [this] { state_->dismissResult(); });
    resultReveal_ = bannerReveal(resultBanner_, QStringLiteral("result-reveal"));
    bannerColumn->addWidget(resultReveal_);

    // refresh() picks a page by casting the state's Layout to an index, so the pages have to be
    // added in the order of that enum's values: shredding, queue, empty.
    layouts_->addWidget(makeShredding());
    layouts_->addWidget(makeQueue());
    layouts_->addWidget(makeEmpty());

    if (!sheets_)
        sheets_ = new SheetHost3(this);
    sheetRequests_ = std::make_unique<SheetRequests>(sheets_);
    // changed() covers everything but the rows, which follow queueChanged() alone. A change to the
    // queue therefore needs both signals from the state.
    connect(state_, &ShredderScreenState::changed, this, &ShredderScreen3::refresh);
    connect(state_, &ShredderScreenState::progressChanged, this, &ShredderScreen3::refreshProgress);
    connect(state_, &ShredderScreenState::queueChanged, this,
        [this](ShredderScreenState::QueueChange change) {
            using Change = ShredderScreenState::QueueChange;
            // A single row leaving or arriving is eased. Clearing the list and the end of a run
            // change the rows at once.
            followQueue(change == Change::removed || change == Change::appended);
        });
    // After the banners have their place in a layout, so the tabs run through one window.
    refresh();
    // Gives rows to items the state already holds, as when the screen is built during a run, and
    // sets the first tab order. Nothing eases, since nothing has changed in front of the user.
    followQueue(false);
}

// The sheet requests go first: the host outlives this screen.
ShredderScreen3::~ShredderScreen3() = default;

// Only addresses of the store, the logger and the sheet host are passed on, so these have to
// outlive the screen. The measuring pool and the clock are not set here; the state then uses its
// own defaults.
QWidget* ShredderScreen3::make(const ScreenContext& context, QWidget* parent)
{
    ShredderScreenState::Services services;
    services.store = &context.app.shredder();
    services.logger = &context.logger;
    services.home = Platform::paths().home();
    return new ShredderScreen3(std::move(services), &context.sheets, parent);
}

// The title and the note are fixed. The progress line, the bar and the path are kept as members
// because refreshProgress() fills them in.
QWidget* ShredderScreen3::makeShredding()
{
    shreddingPage_ = new QWidget;
    shreddingPage_->setObjectName(QStringLiteral("shredding"));
    auto* column = new QVBoxLayout(shreddingPage_);
    column->setContentsMargins(44, 24, 44, 24);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(
        new OV3Orb(OV3::OrbStyle::amber, 96, QStringLiteral("flame.fill"), 0.44, false), 0,
        Qt::AlignHCenter);
    auto* title
        = text(QStringLiteral("Niszczę pliki…"), OV3::Font2::screenTitle(), OV3::Palette::ink());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    progressLine_ = text(QString(), OV3Fonts::system(14, QFont::DemiBold), OV3::Palette::ink());
    progressLine_->setObjectName(QStringLiteral("progress-line"));
    progressLine_->setAlignment(Qt::AlignHCenter);
    column->addWidget(progressLine_);
    progressBar_ = new OV3Meter(0, OV3::Theme::shredder);
    progressBar_->setObjectName(QStringLiteral("progress-bar"));
    // Added with an alignment, the bar is sized by its hint and not by the column's width; the two
    // limits hold it between 200 and 380 pixels.
    progressBar_->setMaximumWidth(380);
    progressBar_->setMinimumWidth(200);
    column->addWidget(progressBar_, 0, Qt::AlignHCenter);
    // A space rather than an empty text, the same as currentPathText() returns between files, so
    // the line keeps its place in the column.
    currentPath_ = text(QStringLiteral(" "), OV3::Font2::path(), OV3::Palette::ink2());
    currentPath_->setObjectName(QStringLiteral("current-path"));
    currentPath_->setMaxLines(1);
    // Cutting the middle leaves both the start of the path and the file's own name readable.
    currentPath_->setElideMode(Qt::ElideMiddle);
    currentPath_->setAlignment(Qt::AlignHCenter);
    currentPath_->setMaximumWidth(520);
    column->addWidget(currentPath_, 0, Qt::AlignHCenter);
    auto* note = text(QStringLiteral("Pliki znikają natychmiast, z pominięciem Kosza. Nie zamykaj "
                                     "aplikacji do zakończenia."),
        OV3Fonts::system(12), OV3::Palette::ink3());
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch(1);
    return shreddingPage_;
}

// The banner slot, the action bar and the card scroll in the page's column, while the selection's
// sum and the delete button form its footer. The card starts empty and is filled by followQueue().
QWidget* ShredderScreen3::makeQueue()
{
    queuePage_ = new ScreenPage;
    queuePage_->setObjectName(QStringLiteral("queue"));
    QVBoxLayout* column = queuePage_->column();
    column->setContentsMargins(44, 0, 44, 24);
    column->setSpacing(16);
    column->addWidget(new OV3ScreenHead(QStringLiteral("Sprzątanie"), QStringLiteral("Usuń trwale"),
        QStringLiteral("Pliki znikają od razu, z pominięciem Kosza. Zanim coś usuniesz, Zorbelin "
                       "sprawdzi, czy to nie plik systemowy."),
        false));
    // The banners bring their own space under them.
    queueBannerSlot_ = new QVBoxLayout;
    queueBannerSlot_->setContentsMargins(0, 0, 0, 0);
    queueBannerSlot_->setSpacing(0);
    column->addLayout(queueBannerSlot_);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(12);
    auto* more = button(QStringLiteral("Dodaj więcej…"), QStringLiteral("plus"),
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->pickFiles(); });
    more->setObjectName(QStringLiteral("add-more"));
    addMore_ = more;
    bar->addWidget(more);
    auto* hint = text(QStringLiteral("…lub przeciągnij pliki w dowolne miejsce tego ekranu."),
        OV3::Font2::rowDetail(), OV3::Palette::ink3());
    bar->addWidget(hint, 1, Qt::AlignVCenter);
    // This button and the next both call toggleAll(). refresh() shows the one whose label matches
    // what the call will do: this one while anything is unselected, the other when all are
    // selected.
    selectAll_ = button(QStringLiteral("Zaznacz wszystkie"), QStringLiteral("checkmark.square"),
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->toggleAll(); });
    selectAll_->setObjectName(QStringLiteral("select-all"));
    bar->addWidget(selectAll_);
    unselectAll_ = button(QStringLiteral("Odznacz wszystkie"), QStringLiteral("square"),
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->toggleAll(); });
    unselectAll_->setObjectName(QStringLiteral("unselect-all"));
    bar->addWidget(unselectAll_);
    auto* clear = button(QStringLiteral("Wyczyść listę"), QStringLiteral("xmark.bin"),
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->clearList(); });
    clear->setObjectName(QStringLiteral("clear-list"));
    clearList_ = clear;
    bar->addWidget(clear);
    // The bar sits in the banners' slot, whose spacing is 0. As a separate item of the column, a
    // folded banner would still cost the column's 16 pixels of spacing above the bar.
    queueBannerSlot_->addLayout(bar);

    card_ = new OV3ListCard;
    card_->setObjectName(QStringLiteral("shred-card"));
    column->addWidget(card_);
    column->addStretch(1);

    // Deletes nothing itself. It raises the confirm flag, refresh() then asks for the sheet, and
    // the run starts from the sheet's confirm callback.
    shredButton_ = button(QStringLiteral("Usuń na stałe…"), QStringLiteral("flame.fill"),
        OV3ButtonStyleKind::danger(), [this] { state_->setConfirmShred(true); });
    shredButton_->setObjectName(QStringLiteral("shred"));
    auto* footer = new SelectionFooter(
        OV3Fonts::system(13.5, QFont::Bold), shredButton_, OV3Fonts::system(11.5));
    footerHeadline_ = footer->headline();
    footer->note()->setText(kNote);
    queuePage_->setFooter(footer);

    // A child of the page but in none of its layouts, so that it can lie over the list;
    // placeDropFrame() sets its geometry by hand.
    dropFrame_ = new ShredDropFrame(queuePage_);
    return queuePage_;
}

// Has a banner slot of its own, because a refusal can arrive while nothing is queued, and the
// result of a run that removed everything is shown here too.
QWidget* ShredderScreen3::makeEmpty()
{
    emptyPage_ = new ScreenPage;
    emptyPage_->setObjectName(QStringLiteral("empty"));
    QVBoxLayout* column = emptyPage_->column();
    column->setContentsMargins(44, 24, 44, 24);
    column->setSpacing(16);
    emptyBannerSlot_ = new QVBoxLayout;
    emptyBannerSlot_->setContentsMargins(0, 0, 0, 0);
    emptyBannerSlot_->setSpacing(0);
    column->addLayout(emptyBannerSlot_);
    // The orb is added to the slot itself for the same reason as the queue's bar: folded banners
    // then leave no extra gap above it.
    emptyBannerSlot_->addWidget(
        new OV3Orb(OV3::OrbStyle::amber, 128, QStringLiteral("flame.fill"), 0.44, true), 0,
        Qt::AlignHCenter);
    auto* title
        = text(QStringLiteral("Niszczarka plików"), OV3::Font2::heroTitle(), OV3::Palette::ink());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* subtitle
        = text(QStringLiteral("Trwale i natychmiast usuwa wybrane pliki - z pominięciem Kosza."),
            OV3::Font2::subtitle(), OV3::Palette::ink2());
    subtitle->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitle);

    auto* zone = new ShredDropZone;
    QVBoxLayout* inside = zone->contentLayout();
    inside->setSpacing(12);
    inside->addStretch(1);
    auto* symbol = new SymbolGlyph(QStringLiteral("arrow.down.doc"), 44, OV3::Palette::ink3());
    symbol->setWeight(QFont::DemiBold);
    symbol->setObjectName(QStringLiteral("drop-symbol"));
    zone->setSymbol(symbol);
    inside->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* drop = text(QStringLiteral("Przeciągnij tutaj pliki lub foldery"),
        OV3Fonts::system(16, QFont::Bold), OV3::Palette::ink());
    drop->setAlignment(Qt::AlignHCenter);
    inside->addWidget(drop);
    auto* check = text(QStringLiteral("Sprawdzamy, czy to nie plik systemowy. O Twoje dokumenty "
                                      "pytamy osobno."),
        OV3::Font2::rowDetail(), OV3::Palette::ink3());
    check->setAlignment(Qt::AlignHCenter);
    inside->addWidget(check);
    auto* pick = button(QStringLiteral("Wybierz pliki…"), QStringLiteral("folder.badge.plus"),
        OV3ButtonStyleKind::ghost(), [this] { state_->pickFiles(); });
    pick->setObjectName(QStringLiteral("pick"));
    pick_ = pick;
    inside->addWidget(pick, 0, Qt::AlignHCenter);
    inside->addStretch(1);
    dropZone_ = zone;
    column->addWidget(zone);

    auto* note = text(kNote, OV3Fonts::system(12), OV3::Palette::ink3());
    note->setAlignment(Qt::AlignHCenter);
    note->setMaximumWidth(560);
    auto* noteRow = new QHBoxLayout;
    noteRow->addStretch(1);
    // With stretches 1, 100 and 1 the note takes nearly the whole row until its maximum stops it.
    // A row of 510 gives it about 500 and 5 on either side; a row of 1020 would give it 1000, so
    // it stays at 560 and the sides share the rest, 230 each.
    noteRow->addWidget(note, 100);
    noteRow->addStretch(1);
    column->addLayout(noteRow);
    column->addStretch(1);
    return emptyPage_;
}

// Runs on every changed(), often with most values as they were, so each step sets a state outright
// and can be repeated. The page and the banners' place come first, then what they show.
void ShredderScreen3::refresh()
{
    const ShredderScreenState& s = *state_;
    const ShredderScreenState::Layout layout = s.layout();
    // During a run the banners stay with the queue page, which is hidden then, and are in place if
    // the queue comes back.
    QVBoxLayout* slot
        = layout == ShredderScreenState::Layout::empty ? emptyBannerSlot_ : queueBannerSlot_;
    // Moves the banners only when the layout calls for the other slot. The same widgets travel, so
    // a banner keeps its text and its motion across the switch. On the first call they are in
    // neither slot and removeWidget() finds nothing to do.
    if (slot->indexOf(banners_) < 0) {
        QVBoxLayout* other = slot == emptyBannerSlot_ ? queueBannerSlot_ : emptyBannerSlot_;
        other->removeWidget(banners_);
        // Index 0 puts them above the bar or the orb that already fills the slot.
        slot->insertWidget(0, banners_);
    }
    layouts_->setCurrentIndex(int(layout));
    followBanners();
    refreshProgress();

    // False for an empty queue as well, which leaves the select button as the one shown.
    const bool all = s.allSelected();
    selectAll_->setVisible(!all);
    unselectAll_->setVisible(all);
    footerHeadline_->setText(s.footerHeadline());
    shredButton_->setEnabled(s.canShred());
    // Compares with the fade's target and not its current value: a refresh in the middle of a fade
    // would otherwise start the 180 ms again.
    if (dropFade_.target() != (s.dropTargeted() ? 1 : 0))
        dropFade_.change(s.dropTargeted() ? 1 : 0, kDropEase);
    // Needed even when no fade runs, since the frame's visibility also depends on the layout,
    // which may just have changed.
    showDropTargeting();

    // The sheet's callbacks can be called after this screen is gone, because the host may live
    // longer; each one checks this pointer first.
    QPointer<ShredderScreen3> self(this);
    // Called on every refresh with the flag as it stands, so the state's flag decides whether the
    // sheet is wanted and nothing else here has to open or close it.
    sheetRequests_->due(
        kSheetSlot, s.confirmShred(),
        [self]() -> QWidget* {
            if (!self)
                return nullptr;
            // The selection and its size are read when the sheet is built, not when this refresh
            // ran.
            ShredderScreenState& state = self->state();
            return new ShredConfirmSheet(
                state.selected(), state.selectedBytes(),
                [self] {
                    if (!self)
                        return;
                    // The flag goes down first. That emits changed() and runs refresh() inside
                    // this callback, so the sheet is no longer wanted before the run begins.
                    self->state().setConfirmShred(false);
                    // Posted to a later turn, so the run starts after the sheet's own click
                    // handler has returned. The screen may be gone by then, hence the second
                    // check.
                    onMainThread([self] {
                        if (self)
                            self->state().runShred();
                    });
                },
                [self] {
                    if (self)
                        self->state().setConfirmShred(false);
                });
        },
        [self] {
            // A flag left up would ask for the sheet again at the next refresh. Lowering it twice
            // does no harm, as setConfirmShred() returns when the value is unchanged.
            if (self)
                self->state().setConfirmShred(false);
        });
}

// Separate from refresh() so that a run's frequent progress signals touch three widgets and not
// the banners, buttons and sheet.
void ShredderScreen3::refreshProgress()
{
    const ShredProgress& p = state_->progress();
    progressLine_->setText(state_->progressLine());
    // Both counts are cast before dividing, or 3 of 12 would give 0 instead of 0.25. With a total
    // of 0 the divisor is 1, which avoids dividing zero by zero.
    progressBar_->setFraction(double(p.processed) / double(std::max(1, p.total)));
    currentPath_->setText(state_->currentPathText());
}

// Brings each banner in line with the state. The text is set only while there is one to show, so a
// banner on its way out is not blanked.
void ShredderScreen3::followBanners()
{
    const ShredderScreenState& s = *state_;
    if (s.rejection()) {
        rejectionBanner_->setReason(*s.rejection());
        rejectionReveal_->present(kEase);
    } else {
        // Reached on every refresh without a rejection; the recorded end decides how fast the
        // banner goes.
        rejectionReveal_->dismiss(leaving(s.rejectionEnd()));
    }
    if (s.lastResult()) {
        resultBanner_->setResult(
            s.lastResult()->shredded, s.lastResult()->bytes, s.lastResult()->vanished);
        resultReveal_->present(kEase);
    } else {
        resultReveal_->dismiss(leaving(s.resultEnd()));
    }
}

OV3Reveal* ShredderScreen3::makeRow(const ShredItemPtr& item)
{
    // The remove callback holds the item weakly, so the closure does not keep an item alive that
    // the queue has dropped.
    std::weak_ptr<ShredItem> weak = item;
    // The remove button sits inside the row it removes. The call goes through the state to
    // followQueue(true), which only starts the row's way out, so the button is not deleted during
    // its own click.
    auto* row = new ShredRow3(
        item, false, state_->home(), [this] { state_->selectionChanged(); },
        [this, weak] {
            if (const auto item = weak.lock())
                state_->removeFromQueue(item);
        });
    auto* reveal = new OV3Reveal(row, OV3Reveal::Entry::inPlace);
    reveal->setObjectName(QStringLiteral("shred-row-reveal"));
    // setMotionClock() reaches the rows that exist when it is called; later ones take the stored
    // clock here.
    if (motionClock_)
        reveal->setClock(motionClock_);
    // Once the row has eased out it leaves rows_ first, so no later loop meets it. It is deleted
    // later because this runs inside a signal of the reveal itself.
    connect(reveal, &OV3Reveal::gone, this, [this, reveal] {
        rows_.removeOne(reveal);
        reveal->deleteLater();
    });
    return reveal;
}

// The rows follow the queue, eased or at once: a row on its way out has left the queue
// already and takes no clicks; the keyboard's focus moves on to a row that stays.
void ShredderScreen3::followQueue(bool eased)
{
    const QList<ShredItemPtr>& items = state_->items();
    // The cast holds because makeRow() is the one source of rows_ and gives each reveal a
    // ShredRow3.
    auto rowItem
        = [](OV3Reveal* reveal) { return static_cast<ShredRow3*>(reveal->content())->item(); };
    // Walks a copy, since the loop body takes rows out of rows_.
    for (OV3Reveal* reveal : QList<OV3Reveal*>(rows_)) {
        // A row already on its way out is passed over, or it would be dismissed a second time.
        if (!reveal->isPresented() || items.contains(rowItem(reveal)))
            continue;
        // Done while the row still has its place in rows_, from which focusNear() looks for a
        // neighbour. Without a focus widget the test is false.
        if (reveal->isAncestorOf(QApplication::focusWidget()))
            focusNear(reveal);
        if (eased) {
            reveal->setAttribute(Qt::WA_TransparentForMouseEvents);
            reveal->dismiss(kEase);
        } else {
            // The row is deleted on the spot, so this branch must not be reached from a click
            // inside a row; a row's own remove button comes in eased.
            rows_.removeOne(reveal);
            delete reveal;
        }
    }
    QVBoxLayout* column = card_->contentLayout();
    // The row of the item before the current one. It is the anchor for new rows, and null until
    // the first item has been handled.
    OV3Reveal* before = nullptr;
    for (const ShredItemPtr& item : items) {
        const auto found = std::find_if(rows_.begin(), rows_.end(),
            [&](OV3Reveal* r) { return r->isPresented() && rowItem(r) == item; });
        if (found != rows_.end()) {
            before = *found;
            continue;
        }
        OV3Reveal* reveal = makeRow(item);
        // Counts leaving rows too, as they still hold a place. With rows B and X, X leaving, and a
        // queue of B and C, C goes in at 1, between them. The layout's index is looked up
        // separately below and gives the same order.
        const qsizetype at = before ? rows_.indexOf(before) + 1 : 0;
        rows_.insert(at, reveal);
        column->insertWidget(before ? column->indexOf(before) + 1 : 0, reveal);
        reveal->present(eased ? kEase : OV3Animation {});
        before = reveal;
    }
    // Every row but the last that stays draws its divider.
    ShredRow3* last = nullptr;
    // The divider is first switched on for every staying row, because the row that was last before
    // may now have one under it.
    for (OV3Reveal* reveal : rows_)
        if (reveal->isPresented()) {
            auto* row = static_cast<ShredRow3*>(reveal->content());
            row->row()->setShowsDivider(true);
            last = row;
        }
    if (last)
        last->row()->setShowsDivider(false);
    // Comes last, when rows_ holds its new rows and the leaving ones no longer count.
    orderTabs();
}

// Looks below the leaving row first, then above it, and takes the nearest row that stays. Its
// remove button gets the focus, so the keyboard can go on removing.
void ShredderScreen3::focusNear(OV3Reveal* leaving)
{
    const qsizetype at = rows_.indexOf(leaving);
    auto take = [&](qsizetype i) {
        OV3Reveal* reveal = rows_[i];
        // Being presented is not enough: a row further down may have left the queue in the same
        // change without followQueue() having reached it. With rows A to D, a queue of A and D and
        // the focus in B, C is still presented but is skipped, and D gets the focus.
        if (reveal == leaving || !reveal->isPresented()
            || !state_->items().contains(static_cast<ShredRow3*>(reveal->content())->item()))
            return false;
        static_cast<ShredRow3*>(reveal->content())->removeButton()->setFocus(Qt::TabFocusReason);
        return true;
    };
    for (qsizetype i = at + 1; i < rows_.size(); ++i)
        if (take(i))
            return;
    for (qsizetype i = at - 1; i >= 0; --i)
        if (take(i))
            return;
    // No row stays, so the focus goes to a control that does not depend on the rows.
    addMore_->setFocus(Qt::TabFocusReason);
}

// Sets one chain for the queue page and one for the empty page. Both begin with the banners' close
// buttons, since the banners appear at the top of either page. Tab skips hidden controls, so the
// page that is not showing does not get in the way.
void ShredderScreen3::orderTabs()
{
    const QList<QWidget*> closes { rejectionBanner_->closeButton(), resultBanner_->closeButton() };
    QList<QWidget*> queue = closes;
    queue << addMore_ << selectAll_ << unselectAll_ << clearList_;
    for (OV3Reveal* reveal : rows_) {
        // A leaving row is about to be deleted and should not be a stop for Tab.
        if (!reveal->isPresented())
            continue;
        auto* row = static_cast<ShredRow3*>(reveal->content());
        queue << row->check() << row->removeButton();
    }
    queue << shredButton_;
    QList<QWidget*> empty = closes;
    empty << pick_;
    for (const QList<QWidget*>& chain : { queue, empty })
        OV3TabChain::order(chain);
}

// Kept in motionClock_ as well, for rows made after this call.
void ShredderScreen3::setMotionClock(const OV3Transition::Clock& clock)
{
    motionClock_ = clock;
    dropFade_.setClock(clock);
    rejectionReveal_->setClock(clock);
    resultReveal_->setClock(clock);
    for (OV3Reveal* reveal : rows_)
        reveal->setClock(clock);
}

// The frame over the queue and the drop zone's tint fade in and out with the hovering files;
// the frame leaves the screen once it has faded out.
void ShredderScreen3::showDropTargeting()
{
    const qreal shown = dropFade_.value();
    static_cast<ShredDropZone*>(dropZone_)->setTargeted(state_->dropTargeted(), shown);
    auto* frame = static_cast<ShredDropFrame*>(dropFrame_);
    frame->setOpacity(shown);
    // The zone on the empty page has its tint, so the frame is for the queue page alone.
    frame->setVisible(shown > 0 && state_->layout() == ShredderScreenState::Layout::queue);
    // Has to follow setVisible(), because it does nothing while the frame is hidden.
    placeDropFrame();
}

qreal ShredderScreen3::dropFrameOpacity() const
{
    return dropFrame_->isVisible() ? static_cast<ShredDropFrame*>(dropFrame_)->opacity() : 0;
}

qreal ShredderScreen3::dropZoneTint() const
{
    return static_cast<ShredDropZone*>(dropZone_)->progress();
}

void ShredderScreen3::placeDropFrame()
{
    if (!dropFrame_->isVisible())
        return;
    const QRect area = queuePage_->scrollArea()->geometry();
    // Ten pixels in from each edge: a scroll area of 800 by 600 at the origin gives a frame of 780
    // by 580 at (10, 10).
    dropFrame_->setGeometry(area.adjusted(10, 10, -10, -10));
    dropFrame_->raise();
}

void ShredderScreen3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout holds the frame, so it would keep its old size if it were not placed again here.
    placeDropFrame();
}

// A drag is refused during a run or when it carries no local file. The targeting flag goes up only
// after acceptance, so a refused drag does not light the screen.
void ShredderScreen3::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData() || !state_->acceptsDrag(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    state_->setDropTargeted(true);
}

void ShredderScreen3::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked again on every move, since a run may start while the files hover.
    if (event->mimeData() && state_->acceptsDrag(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ShredderScreen3::dragLeaveEvent(QDragLeaveEvent* event)
{
    state_->setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void ShredderScreen3::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be taken back here too.
    state_->setDropTargeted(false);
    // The paths are copied out of the mime data before this returns; checking them happens in
    // later turns of the event loop.
    if (event->mimeData() && state_->handleDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
