/*
 * Builds the privacy page once and then keeps it in step with a PrivacyScreenState. The state's
 * changed() runs refresh(), which writes texts and enabled flags, swaps the middle of the page
 * when another kind of content is due, and asks for sheets; itemsChanged() and cardsChanged()
 * force a rebuild of the parts they concern. Clicks go the other way, as calls into the state, and
 * come back as signals. shown_ remembers which content stands there, and cards_ is set only while
 * the lists do. The constructor makes head, footer and sheet requests before the first refresh(),
 * which uses them without null checks.
 */
#include "Views3/Screens/Privacy/PrivacyScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Platform/Paths.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Components/ScreenButton.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Components/SelectionFooter.h"
#include "Views3/Screens/Privacy/PrivacyCards.h"
#include "Views3/Screens/Privacy/PrivacyDetailSheet.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"
#include "Views3/SheetRequests.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using OV3Stack::text;

namespace
{

// One slot name for each sheet of presentSheets(), so that the three requests stay apart.
const QString kDetailSlot = QStringLiteral("privacy-detail");
const QString kDangerSlot = QStringLiteral("privacy-confirm-danger");
const QString kCleanSlot = QStringLiteral("privacy-confirm-clean");
const QColor kAccent(247, 37, 133);

} // namespace

PrivacyScreen3::PrivacyScreen3(
    PrivacyScreenState::Services services, AppState* app, SheetHost3* sheets, QWidget* parent)
    : ListScreen(app, sheets, std::nullopt, parent)
    , state_(new PrivacyScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-privacy"));
    page_ = fillWithPage(QStringLiteral("privacy-scroll"));
    QVBoxLayout* column = page_->column();
    column->setSpacing(18);

    column->addWidget(makeHead());
    page_->placeBanner(
        accessBanner(QStringLiteral("Kliknij „Odblokuj pełny dostęp”, w oknie, które się "
                                    "otworzy, przełącz Zorbelin i wróć tutaj. Wtedy policzymy "
                                    "też Safari, Wiadomości i Pocztę.")),
        column);

    // Holds only what rebuildContent() swaps, so clearing it leaves the head, the banner and the
    // footer alone.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("privacy-content"));
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(18);
    column->addWidget(content);
    column->addStretch(1);

    footer_ = makeFooter();
    page_->setFooter(footer_);

    // Comes before SheetRequests is made: the `sheets` argument may be null, and SheetRequests is
    // handed the sheets_ member as it is after this call.
    hostSheets();
    sheetRequests_ = std::make_unique<SheetRequests>(sheets_);

    connect(state_, &PrivacyScreenState::changed, this, &PrivacyScreen3::refresh);
    // A finished scan brings another list while the kind of content may still be lists, and
    // rebuildContent() would then return early with rows for the old items. Content::none never
    // equals a wanted kind, so setting it forces the rebuild.
    connect(state_, &PrivacyScreenState::itemsChanged, this, [this] {
        shown_ = Content::none;
        rebuildContent();
    });
    connect(state_, &PrivacyScreenState::cardsChanged, this, &PrivacyScreen3::rebuildCards);
    followAccess([this](bool granted) { state_->fullDiskAccessChanged(granted); });
    if (app_)
        connect(app_, &AppState::changed, this, &PrivacyScreen3::refresh);
    // The first fill: shown_ is still none here, so this builds whatever content fits the state
    // before any scan.
    refresh();
}

PrivacyScreen3::~PrivacyScreen3() = default;

QWidget* PrivacyScreen3::make(const ScreenContext& context, QWidget* parent)
{
    PrivacyScreenState::Services services
        = PrivacyScreenState::Services::standard(context.toasts, context.logger);
    // A clean changes the traces the check counted: its privacy tile is read again.
    QPointer<SmartCareOrchestrator> check(&context.orchestrator);
    // Set before the constructor runs, which keeps a function it is given and fills in only the
    // empty ones. The result is handed on unchanged, so the state's own handling of a clean does
    // not notice the extra step.
    services.clean = [check](QList<QByteArray> paths, PrivacyCleaner::Move move) {
        return PrivacyCleaner::clean(paths, std::move(move))
            .then(QCoreApplication::instance(), [check](const PrivacyCleaner::CleanResult& result) {
                // The orchestrator may be gone by the time the clean ends; the pointer is then
                // null and only the refresh is left out.
                if (check)
                    check->refresh(SmartCareCategory::prywatnosc);
                return result;
            });
    };
    return new PrivacyScreen3(std::move(services), &context.app, &context.sheets, parent);
}

// Reads state_ for the first head line, so the state has to exist before the head does. The rescan
// button starts a scan without a follow-up, which leaves the Wi-Fi and Bluetooth cards as they
// are.
QWidget* PrivacyScreen3::makeHead()
{
    auto* row = new ScreenHeadRow(
        QStringLiteral("Sprzątanie"), QStringLiteral("Wyczyść ślady"), state_->headLine());
    head_ = row->head();
    head_->subtitleText()->setObjectName(QStringLiteral("head-line"));
    rescan_ = screenButton(QStringLiteral("Skanuj ponownie"), QStringLiteral("arrow.clockwise"),
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->startScan(); });
    rescan_->setObjectName(QStringLiteral("rescan"));
    row->addActions({ rescan_ }, 0, 26);
    return row;
}

// The button moves nothing by itself. It raises the state's confirmClean flag, the next refresh()
// asks for the dialog, and only that dialog's confirm button calls clean().
QWidget* PrivacyScreen3::makeFooter()
{
    cleanButton_ = screenButton(QStringLiteral("Wyczyść ślady"), std::nullopt,
        OV3ButtonStyleKind::primary(OV3::Theme::privacy),
        [this] { state_->setConfirmClean(true); });
    cleanButton_->setObjectName(QStringLiteral("clean"));
    auto* footer = new SelectionFooter(OV3Fonts::system(15, QFont::Bold), cleanButton_);
    footerLine_ = footer->headline();
    footerLine_->setObjectName(QStringLiteral("footer-line"));
    footer->note()->setText(QStringLiteral("Hasła, zakładki i konta zostają."));
    return footer;
}

// The first scan is asked for here: the state starts one when it has no items and none is running,
// and otherwise goes straight to the cards.
void PrivacyScreen3::appeared()
{
    state_->appeared();
}

// Runs on every changed() of the state and of the app, so it has to be repeatable: it writes
// current values over old ones and leaves the content standing when its kind is the same.
void PrivacyScreen3::refresh()
{
    const PrivacyScreenState& s = *state_;
    const QString passedOver = s.passedOverLine();
    // passedOverLine() is empty while a scan runs or when no profile was passed over; the joining
    // space is added only when there is a second sentence.
    head_->subtitleText()->setText(
        passedOver.isEmpty() ? s.headLine() : s.headLine() + u' ' + passedOver);
    rescan_->setEnabled(s.canRescan());
    page_->setBannerShown(s.showsBanner());
    footer_->setVisible(s.hasSources());
    footerLine_->setText(s.footerLine());
    cleanButton_->setEnabled(s.canClean());
    rebuildContent();
    // The rows stay while the list does; what the detail sheet chose changes their figures.
    for (PrivacyRow3* row : findChildren<PrivacyRow3*>())
        row->refreshFigures();
    // Told on each refresh whether each sheet is due, so a flag cleared in the state is reported
    // here as well as one that was set.
    presentSheets();
}

// Replaces the middle of the page only when the kind of content changes. Rows and their keyboard
// focus thus survive a mere change of selection, which goes through refreshFigures() instead.
void PrivacyScreen3::rebuildContent()
{
    const PrivacyScreenState& s = *state_;
    // The order of the tests matters. Sources win over a running scan, so a list that is there is
    // not traded for the scanning card; the two empty kinds are reached only with no sources and
    // no scan.
    const Content wanted = s.hasSources() ? Content::lists
        : s.scanning()                    ? Content::scanning
        : s.downloadsItem()               ? Content::emptyBesideDownloads
                                          : Content::empty;
    if (wanted == shown_)
        return;
    shown_ = wanted;
    OV3Stack::clear(content_);
    // The layout belonged to a widget just cleared from content_. Without the reset,
    // rebuildCards() would take the old pointer for a live layout on the next cardsChanged().
    cards_ = nullptr;
    switch (wanted) {
    case Content::scanning: {
        auto* scanning = new OV3ScanProgress({}, std::nullopt,
            QStringLiteral("Szukam lokalnej historii, cookies i danych stron…"), std::nullopt,
            kAccent, QStringLiteral("lock.shield"));
        scanning->setObjectName(QStringLiteral("scanning-card"));
        auto* slot = OV3Stack::column({ scanning }, 0);
        slot->layout()->setContentsMargins(0, 20, 0, 20);
        content_->addWidget(slot);
        break;
    }
    case Content::lists: {
        auto* cards = new QWidget;
        cards->setObjectName(QStringLiteral("cards-row"));
        cards_ = new QVBoxLayout(cards);
        cards_->setContentsMargins(0, 0, 0, 0);
        content_->addWidget(cards);
        // Needs cards_ to be set, and hides the cards' widget when there is nothing to put in it.
        // It is added first, so the cards stand above the source lists.
        rebuildCards();
        content_->addWidget(safeCard());
        if (!s.dangerItems().isEmpty())
            content_->addWidget(dangerCard());
        if (s.downloadsItem())
            content_->addWidget(downloadsRow());
        break;
    }
    case Content::empty:
        content_->addWidget(emptyState());
        break;
    case Content::emptyBesideDownloads:
        content_->addWidget(emptyState());
        content_->addWidget(downloadsRow());
        break;
    // Never wanted, since it only marks content to be built anew; listed so that the switch covers
    // the whole enum.
    case Content::none:
        break;
    }
    // rebuildCards() has already ordered the tabs once, but before the source lists were added;
    // this call takes in the finished content.
    orderTabs();
}

// Has to run after each rebuild, because new widgets are not in the chain made for the old ones.
// The clean button goes last, behind whatever in the content takes focus.
void PrivacyScreen3::orderTabs()
{
    // The lists are made after the footer below them: Tab reads them first.
    QList<QWidget*> chain = OV3TabChain::focusable(content_);
    chain << cleanButton_;
    OV3TabChain::order(chain);
}

// Makes both cards anew on each cardsChanged(). Expansion, choice and messages are kept in the
// state, so nothing of them is lost with the old widgets. Outside the lists there is no place for
// cards and the call does nothing.
void PrivacyScreen3::rebuildCards()
{
    if (!cards_)
        return;
    OV3Stack::clear(cards_);
    const PrivacyScreenState& s = *state_;
    const bool wifi = !s.wifiNetworks().isEmpty();
    const bool bluetooth = !s.bluetoothDevices().isEmpty();
    // A hidden widget takes no space in a box layout, nor the 18 of spacing around it, so the list
    // below moves up when there are neither networks nor devices.
    cards_->parentWidget()->setVisible(wifi || bluetooth);
    if (!wifi && !bluetooth)
        return;
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    const auto framed = [](QWidget* card) {
        auto* glass = ov3Glass(card, 20, 18);
        return glass;
    };
    // Both cards get stretch 1, so two share the width and a single one takes it whole. Top
    // alignment lets a short card keep its own height beside a longer one.
    if (wifi)
        row->addWidget(framed(PrivacyCards::wifiCard(*state_)), 1, Qt::AlignTop);
    if (bluetooth)
        row->addWidget(framed(PrivacyCards::bluetoothCard(*state_)), 1, Qt::AlignTop);
    auto* holder = new QWidget;
    holder->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    cards_->addWidget(holder);
    orderTabs();
}

// Rows come in the order of safeItems(), with a divider under each but the last: for three items
// the flag is true, true, false. The danger callback is empty, so these rows select directly.
QWidget* PrivacyScreen3::safeCard()
{
    auto* card = new OV3ListCard;
    card->setObjectName(QStringLiteral("safe-card"));
    const QList<PrivacyItemPtr> items = state_->safeItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PrivacyItemPtr item = items[i];
        card->addRow(new PrivacyRow3(
            item, i + 1 < items.size(), [this] { state_->selectionChanged(); },
            [this, item] { state_->openDetail(item); }, {}));
    }
    return card;
}

// Holds the sources that carry a warning. Their rows also get a callback that only records the
// request: the state sets pendingDanger, a refresh brings up the dialog, and confirmDanger() is
// what selects the item.
QWidget* PrivacyScreen3::dangerCard()
{
    auto* card = new OV3GlassCard(20);
    card->setObjectName(QStringLiteral("danger-card"));
    QColor outline = OV3::Palette::vBad();
    outline.setAlphaF(0.6f);
    card->setOutline(outline);
    card->contentLayout()->setContentsMargins(0, 0, 0, 6);
    card->contentLayout()->setSpacing(0);
    auto* heading = text(
        QStringLiteral("WYMAGA OSOBNEJ DECYZJI"), OV3::Font2::eyebrow(), OV3::Palette::vBad());
    heading->setTracking(1.43);
    auto* headingSlot = OV3Stack::column({ heading }, 0);
    headingSlot->layout()->setContentsMargins(18, 14, 18, 6);
    card->contentLayout()->addWidget(headingSlot);
    const QList<PrivacyItemPtr> items = state_->dangerItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Captured by value in the callbacks, which run long after this loop variable is gone.
        const PrivacyItemPtr item = items[i];
        card->contentLayout()->addWidget(new PrivacyRow3(
            item, i + 1 < items.size(), [this] { state_->selectionChanged(); },
            [this, item] { state_->openDetail(item); },
            [this, item] { state_->requestDangerSelection(item); }));
    }
    return card;
}

// Call only when downloadsItem() is not null, as both callers check, since the size is read from
// it here. The row is a plain OV3Row with no check, so it offers a look at the files but no
// selection.
QWidget* PrivacyScreen3::downloadsRow()
{
    const PrivacyItemPtr item = state_->downloadsItem();
    auto* card = new OV3ListCard;
    card->setObjectName(QStringLiteral("downloads-card"));
    auto* icon = new OV3ObjectIcon(Platform::paths().inHome(QStringLiteral("Downloads")),
        QStringLiteral("Pobrane"), 40, QStringLiteral("folder.fill"), OV3::IconStyle::indigo);
    auto* end = new QWidget;
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    endRow->addWidget(new OV3SizeLabel(OV3::Format::fileSize(item->sizeBytes()), std::nullopt));
    // Leads to another screen and changes nothing in the state; without an app the click does
    // nothing.
    auto* open = new OV3Button(QStringLiteral("Przejrzyj w Największe pliki"), std::nullopt,
        OV3ButtonStyleKind::ghostSmall(), false, [this] {
            if (app_)
                app_->go(OV3Screen::large);
        });
    open->setObjectName(QStringLiteral("open-large"));
    endRow->addWidget(open);
    auto* row = new OV3Row(QStringLiteral("Pobrane"),
        QStringLiteral("Twoje pliki - przejrzyj je i wybierz sam, co przenieść do Kosza."), false,
        icon, end);
    row->setObjectName(QStringLiteral("downloads-row"));
    card->addRow(row);
    return card;
}

// The note's wording is fixed when the box is built. That is enough, because passedOver() is
// replaced together with the items, and itemsChanged() then rebuilds the content.
QWidget* PrivacyScreen3::emptyState()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("empty-state"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 48, 0, 48);
    column->setSpacing(14);
    column->addWidget(new OV3Orb(OV3::OrbStyle::green, 92, QStringLiteral("checkmark.seal.fill"),
                          0.44, false, {}),
        0, Qt::AlignHCenter);
    auto* title = text(QStringLiteral("Żadnych śladów do wyczyszczenia"),
        OV3Fonts::system(17, QFont::Bold), OV3::Palette::ink());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    // A profile that could not be read may hold traces: the note says what was looked at.
    auto* note = text(state_->passedOver().isEmpty()
            ? QStringLiteral("Nie znaleźliśmy śladów w Twoich przeglądarkach ani komunikatorach.")
            : QStringLiteral("Nie znaleźliśmy śladów w tym, co udało się odczytać."),
        OV3Fonts::system(13), OV3::Palette::ink2());
    note->setAlignment(Qt::AlignHCenter);
    // Centred lines at most 420 pt wide; a centred view gets no height for its width from
    // the column, so it is sized here.
    const int width = std::min(420, note->sizeHint().width());
    note->setFixedSize(width, note->heightForWidth(width));
    column->addWidget(note, 0, Qt::AlignHCenter);
    return box;
}

// Gives each sheet's condition, builder and closing action to SheetRequests. The closures hold a
// QPointer instead of this, because the sheet host may be another object than the screen: once the
// screen and its state are gone, they do nothing.
void PrivacyScreen3::presentSheets()
{
    const PrivacyScreenState& s = *state_;
    QPointer<PrivacyScreen3> self(this);
    const auto close = [self] {
        if (self)
            self->state().closeDetail();
    };
    sheetRequests_->due(
        kDetailSlot, bool(s.detailItem()),
        [self, close]() -> QWidget* {
            // The condition is read again when the sheet is built, since the item may have been
            // closed after the request; null means no sheet.
            if (!self || !self->state().detailItem())
                return nullptr;
            return new PrivacyDetailSheet(
                self->state().detailItem(),
                [self] {
                    // finishDetail() carries the sheet's choice over to the source, while `close`
                    // only drops the sheet and recounts.
                    if (self)
                        self->state().finishDetail();
                },
                close);
        },
        close);
    const auto dismissDanger = [self] {
        if (self)
            self->state().dismissDanger();
    };
    sheetRequests_->due(
        kDangerSlot, bool(s.pendingDanger()),
        [self, dismissDanger]() -> QWidget* {
            if (!self || !self->state().pendingDanger())
                return nullptr;
            // Kept for the confirm button, so that it selects the item whose title and message the
            // dialog shows, even if another one is pending by then.
            const PrivacyItemPtr item = self->state().pendingDanger();
            return new JunkConfirmDialog(
                self->state().dangerTitle(), self->state().dangerMessage(),
                QStringLiteral("Zaznacz mimo to"), QStringLiteral("Zostaw"),
                [self, item] {
                    if (self)
                        self->state().confirmDanger(item);
                },
                dismissDanger);
        },
        dismissDanger);
    const auto closeClean = [self] {
        if (self)
            self->state().setConfirmClean(false);
    };
    sheetRequests_->due(
        kCleanSlot, s.confirmClean(),
        [self, closeClean]() -> QWidget* {
            if (!self)
                return nullptr;
            // Read when the dialog is built, so it names the selection as it stands at that
            // moment.
            const OVConfirmCopy::Copy copy = self->state().confirmCopy();
            return new JunkConfirmDialog(
                copy.title, copy.message, copy.confirmLabel, QStringLiteral("Anuluj"),
                [self] {
                    if (self)
                        self->state().clean();
                },
                closeClean);
        },
        closeClean);
}
