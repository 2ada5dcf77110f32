/*
 * Shows the junk an estimate found, lets the user choose rows, and asks before anything is moved
 * or deleted. The constructor builds the fixed parts once; the rows are made later and replaced
 * when they differ. The buttons, check boxes and rows made here do not update the screen
 * themselves: they call JunkScreenState, whose changed signal runs refresh(). That rewrites texts
 * and visibility through the JunkScreenLayout functions, renews the list if needed, and last asks
 * for the sheets the state wants. So the state is the one source of what is seen, and a new
 * control should follow the same path.
 */
#include "Views3/Screens/Junk/JunkScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Disclosure.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Components/ScreenButton.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Components/SelectionFooter.h"
#include "Views3/Screens/Junk/FullFileListSheet.h"
#include "Views3/Screens/Junk/JunkScreenLayout.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"
#include "Views3/SheetRequests.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace L = JunkScreenLayout;
using OV3Stack::text;

namespace
{

// The keys presentSheets() files its four requests under. They must differ, or two sheets would be
// taken for the same request.
const QString kFilesSlot = QStringLiteral("junk-files");
const QString kRowSlot = QStringLiteral("junk-row-files");
const QString kCleanSlot = QStringLiteral("junk-confirm-clean");
const QString kEmptySlot = QStringLiteral("junk-confirm-empty");

// Opens a row's file list on a click that its check box did not take.
class RowClicks : public QObject
{
public:
    // Belongs to the row it watches, so it is destroyed with the row when the list is rebuilt and
    // nobody has to keep a pointer to it.
    RowClicks(QWidget* row, std::function<void()> onClick)
        : QObject(row)
        , onClick_(std::move(onClick))
    {
        row->installEventFilter(this);
        row->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the row alone, so a release that a child such as the check box
        // accepts does not arrive here.
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* widget = static_cast<QWidget*>(watched);
            // Qt sends the release to the widget that was pressed even when the pointer has left
            // it. The test lets the user drag off the row to call the click off.
            if (widget->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                onClick_();
        }
        // The event is only observed; returning true would keep it from the row's own handling.
        return false;
    }

private:
    std::function<void()> onClick_;
};

// Each entry becomes one bullet line in makeScope(), in this order.
const QStringList kScopeLines = {
    QStringLiteral("pamięć podręczna aplikacji"),
    QStringLiteral("dzienniki i raporty awarii"),
    QStringLiteral("resztki po instalatorach i aktualizacjach"),
    QStringLiteral("pliki tymczasowe narzędzi dla programistów - tylko jeśli masz je na Macu"),
    QStringLiteral("stare kopie zapasowe iPhone'a, zapisane załączniki Poczty i stare instalatory "
                   "w Pobranych - do Twojej decyzji"),
};

} // namespace

JunkScreen3::JunkScreen3(
    JunkScreenState::Services services, AppState* app, SheetHost3* sheets, QWidget* parent)
    : ListScreen(app, sheets, std::nullopt, parent)
    , state_(new JunkScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-junk"));
    ScreenPage* page = fillWithPage(QStringLiteral("junk-scroll"));
    QVBoxLayout* column = page->column();
    // The column adds no gaps of its own. Sections that come and go carry their gap inside a
    // wrapper, so hiding one leaves no empty strip behind.
    column->setSpacing(0);

    // makeHero() already reads state_ for its subtitle, which works because the initializer list
    // creates the state before this body runs.
    column->addWidget(makeHero());
    column->addSpacing(12);
    column->addWidget(makeScope());

    partialNote_ = OV3Stack::column(
        { text(QStringLiteral("Wynik częściowy - nie wszystkie lokalizacje były dostępne."),
            OV3Fonts::system(12), OV3::rgb(255, 159, 10)) },
        0);
    partialNote_->setObjectName(QStringLiteral("partial-note"));
    partialNote_->layout()->setContentsMargins(0, 8, 0, 0);
    column->addWidget(partialNote_);

    // The banner is placed once here; refresh() shows it only while access is limited.
    banner_ = page->placeBanner(
        accessBanner(QStringLiteral("Kliknij „Odblokuj pełny dostęp”, w oknie, które się "
                                    "otworzy, przełącz Zorbelin i wróć tutaj. Wtedy policzymy "
                                    "też ukryte pliki tymczasowe.")),
        column, 18);

    // The outer widget holds the 24 pixels above the card, and it is the one refresh() hides, so
    // gap and card vanish together.
    cleaningBox_ = new QWidget;
    cleaningBox_->setObjectName(QStringLiteral("cleaning-box"));
    auto* cleaningOuter = new QVBoxLayout(cleaningBox_);
    cleaningOuter->setContentsMargins(0, 24, 0, 0);
    auto* cleaningCard = new OV3GlassCard(14);
    cleaningCard->contentLayout()->setContentsMargins(18, 14, 18, 14);
    cleaningCard->contentLayout()->setSpacing(6);
    cleaningLabel_ = text(QString(), OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink2());
    cleaningCount_
        = text(QString(), OV3Fonts::system(13, QFont::ExtraBold, true), OV3::Palette::ink());
    cleaningCount_->setObjectName(QStringLiteral("cleaning-count"));
    cleaningLabel_->setObjectName(QStringLiteral("cleaning-label"));
    auto* cleaningHead = new QHBoxLayout;
    cleaningHead->addWidget(cleaningLabel_, 0, Qt::AlignVCenter);
    // The stretch pushes the count to the right edge, whatever the length of the label.
    cleaningHead->addStretch(1);
    cleaningHead->addWidget(cleaningCount_, 0, Qt::AlignVCenter);
    cleaningCard->contentLayout()->addLayout(cleaningHead);
    cleaningBar_ = new QProgressBar;
    cleaningBar_->setTextVisible(false);
    cleaningBar_->setFixedHeight(6);
    cleaningBar_->setStyleSheet(
        QStringLiteral("QProgressBar { background: rgba(255,255,255,20); border: none;"
                       " border-radius: 3px; } QProgressBar::chunk { background: %1;"
                       " border-radius: 3px; }")
            .arg(OV3::Palette::green().name()));
    cleaningCard->contentLayout()->addWidget(cleaningBar_);
    cleaningOuter->addWidget(cleaningCard);
    column->addWidget(cleaningBox_);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("category-list"));
    // The one part of the page that is emptied and refilled: rebuildList() works inside this
    // layout, while the widget around it stays in place.
    listHost_ = new QVBoxLayout(list);
    listHost_->setContentsMargins(0, 30, 0, 0);
    listHost_->setSpacing(0);
    column->addWidget(list);
    // Takes up the spare height, so a short list stays at the top instead of being spread over the
    // page.
    column->addStretch(1);

    page->setFooter(makeFooter());

    hostSheets();
    // Has to exist before the first refresh(), which ends in presentSheets() and uses it without a
    // check.
    sheetRequests_ = std::make_unique<SheetRequests>(sheets_);

    // One signal serves all changes: whatever changed, the whole screen is brought up to date from
    // the state.
    connect(state_, &JunkScreenState::changed, this, &JunkScreen3::refresh);
    followAccess([this](bool granted) { state_->fullDiskAccessChanged(granted); });
    // The signal reports later changes only. This first call fills the labels and hides the
    // sections that do not apply yet, and needs all the widgets made above.
    refresh();
}

// Defined here because destroying the unique_ptr needs the complete SheetRequests type, which this
// file includes.
JunkScreen3::~JunkScreen3() = default;

// Builds the screen from the shared context: the cleaner, toasts and logger go into the state's
// services, while the app and the sheet host are handed on by address, so the screen works with
// the originals and not with copies.
QWidget* JunkScreen3::make(const ScreenContext& context, QWidget* parent)
{
    return new JunkScreen3(JunkScreenState::Services::standard(
                               context.app.junkClean(), context.toasts, context.logger),
        &context.app, &context.sheets, parent);
}

// Makes the title row with its two actions and, below it, the card shown during an estimate. Both
// actions only call the state; the sheet or the scan card appears when the change comes back
// through refresh().
QWidget* JunkScreen3::makeHero()
{
    auto* hero = new QWidget;
    auto* column = new QVBoxLayout(hero);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new ScreenHeadRow(QStringLiteral("Sprzątanie"),
        QStringLiteral("Niepotrzebne pliki"), L::heroSubtitle(*state_));
    head_ = top->head();
    head_->subtitleText()->setObjectName(QStringLiteral("hero-subtitle"));
    top->addGap();
    fileListButton_ = screenButton(QStringLiteral("Pokaż listę plików"), std::nullopt,
        OV3ButtonStyleKind::ghostSmall(), [this] { state_->setShowFullFileList(true); });
    fileListButton_->setObjectName(QStringLiteral("show-file-list"));
    rescanButton_
        = screenButton(QStringLiteral("Skanuj ponownie"), QStringLiteral("arrow.clockwise"),
            OV3ButtonStyleKind::ghostSmall(), [this] { state_->rescan(); });
    rescanButton_->setObjectName(QStringLiteral("rescan"));
    top->addActions({ fileListButton_, rescanButton_ }, 10, 26);
    column->addWidget(top);

    // Starts without measured values or a path; refresh() supplies both through setValues().
    scanning_ = new OV3ScanProgress({}, std::nullopt,
        QStringLiteral("Szukam plików tymczasowych, dzienników i pamięci podręcznej…"),
        std::nullopt, OV3::Palette::green(), QStringLiteral("trash"));
    scanning_->setObjectName(QStringLiteral("scanning-card"));
    // The margin goes with the card, so nothing is left of it while no estimate runs.
    scanningSlot_ = new QWidget;
    auto* slot = new QVBoxLayout(scanningSlot_);
    slot->setContentsMargins(0, 8, 0, 0);
    slot->addWidget(scanning_);
    column->addWidget(scanningSlot_);
    return hero;
}

// Makes the fold-out list of what the scan covers. The last line, about places that could not be
// read, starts empty and is filled and shown by refresh() together with the partial result note.
QWidget* JunkScreen3::makeScope()
{
    // The design system's disclosure, whose title draws the focus ring Tab brings to it.
    auto* scope = new OV3Disclosure(QStringLiteral("Co obejmuje ten skan?"));
    scope->setObjectName(QStringLiteral("scope"));
    scope->header()->setObjectName(QStringLiteral("scope-toggle"));

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("scope-body"));
    auto* lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 6, 0, 0);
    lines->setSpacing(6);
    const OV3Font font = OV3Fonts::system(13);
    lines->addWidget(text(QStringLiteral("Sprawdzamy tylko znane miejsca na pliki tymczasowe, nie "
                                         "cały dysk:"),
        font, OV3::Palette::ink2()));
    for (const QString& line : kScopeLines) {
        auto* bullet = text(QStringLiteral("\u2022"), font, OV3::Palette::ink2());
        auto* words = text(line, font, OV3::Palette::ink2());
        auto* item = new QHBoxLayout;
        item->setSpacing(8);
        // Top alignment keeps the bullet beside the first line when the words next to it, which
        // take the remaining width, run over several lines.
        item->addWidget(bullet, 0, Qt::AlignTop);
        item->addWidget(words, 1);
        lines->addLayout(item);
    }
    unreadableLine_ = text(QString(), font, OV3::Palette::vWarn());
    unreadableLine_->setObjectName(QStringLiteral("unreadable-line"));
    lines->addWidget(unreadableLine_);
    scope->contentLayout()->addWidget(body);
    return scope;
}

// Creates the three footer buttons and keeps the headline and note labels for refresh() to fill.
// The first two buttons share one place: refresh() shows at most one of them.
QWidget* JunkScreen3::makeFooter()
{
    deselectButton_ = screenButton(QStringLiteral("Odznacz wszystko"), std::nullopt,
        OV3ButtonStyleKind::ghost(), [this] { state_->deselectAll(); });
    deselectButton_->setObjectName(QStringLiteral("deselect-all"));
    selectSafeButton_
        = screenButton(QStringLiteral("Zaznacz bezpieczne"), QStringLiteral("checkmark.circle"),
            OV3ButtonStyleKind::ghost(), [this] { state_->selectSafe(); });
    selectSafeButton_->setObjectName(QStringLiteral("select-safe"));
    // Starts no cleaning itself: it only raises the confirm flag, and clean() is called from the
    // dialog that presentSheets() builds for it.
    moveToTrashButton_ = screenButton(QStringLiteral("Przenieś do Kosza"), QStringLiteral("trash"),
        OV3ButtonStyleKind::primary(OV3::Theme::junk), [this] { state_->setConfirmClean(true); });
    moveToTrashButton_->setObjectName(QStringLiteral("move-to-trash"));
    auto* footer = new SelectionFooter(OV3Fonts::system(15, QFont::Bold),
        { deselectButton_, selectSafeButton_, moveToTrashButton_ });
    footerHeadline_ = footer->headline();
    footerNote_ = footer->note();
    return footer;
}

void JunkScreen3::appeared()
{
    state_->appeared();
}

// Runs on each reported change, also for mere progress, so it changes existing widgets in place
// and leaves the costly making of rows to rebuildList(), which skips it when nothing differs. The
// order matters towards the end: the trash buttons and check boxes can be updated only after the
// list is settled.
void JunkScreen3::refresh()
{
    const JunkScreenState& s = *state_;
    head_->subtitleText()->setText(L::heroSubtitle(s));
    fileListButton_->setEnabled(L::canShowFileList(s));
    rescanButton_->setEnabled(L::canRescan(s));
    scanningSlot_->setVisible(s.scanning());
    OV3ScanMetric metric(QStringLiteral("internaldrive.fill"),
        OV3::Format::fileSize(s.estimateProgressBytes()), OV3::Palette::green());
    // A new metric is made on each call; giving it the stored id keeps it the same metric from one
    // refresh to the next.
    metric.id = scanMetricId_;
    scanning_->setValues({ metric }, std::nullopt,
        QStringLiteral("Szukam plików tymczasowych, dzienników i pamięci podręcznej…"),
        s.currentScanPath().isEmpty() ? std::nullopt : std::optional(s.currentScanPath()));

    partialNote_->setVisible(L::showsPartialResultNote(s));
    unreadableLine_->setText(L::unreadableLine(s));
    unreadableLine_->setVisible(L::showsPartialResultNote(s));
    banner_->setVisible(accessLimited());

    cleaningBox_->setVisible(s.cleaning());
    cleaningLabel_->setText(L::cleaningLabel(s));
    const auto progress = s.cleanProgress();
    cleaningCount_->setText(L::cleaningCountText(progress.done, progress.total));
    // QProgressBar takes a range of 0 to 0 as "busy" and animates, so a total of 0 becomes a range
    // of 0 to 1 with an empty bar.
    cleaningBar_->setRange(0, std::max(progress.total, 1));
    // Holds the value within the range: 3 of 12 gives 3, and 7 of 5 would give 5. QProgressBar
    // ignores a value outside its range and would keep showing the old one.
    cleaningBar_->setValue(std::clamp(progress.done, 0, std::max(progress.total, 1)));

    footerHeadline_->setText(L::footerHeadline(s));
    footerNote_->setText(L::footerNote(s));
    const L::SelectionButton selection = L::selectionButton(s);
    // Both tests use the same answer, so the two buttons can never be seen at once; an answer that
    // names neither hides both.
    deselectButton_->setVisible(selection == L::SelectionButton::deselectAll);
    selectSafeButton_->setVisible(selection == L::SelectionButton::selectSafe);
    deselectButton_->setEnabled(L::canChangeSelection(s));
    selectSafeButton_->setEnabled(L::canChangeSelection(s));
    moveToTrashButton_->setEnabled(L::canMoveToTrash(s));

    rebuildList();
    // These buttons outlive many refreshes, as the list is rebuilt only when its rows differ.
    // Their title and enabled state depend on more than the rows and are therefore set anew each
    // time.
    for (auto& [button, trashRow] : trashButtons_) {
        button->setText(L::emptyTrashButtonTitle(s, trashRow));
        button->setEnabled(L::canEmptyTrash(s, trashRow));
    }
    // A check box asks the state whether it is on when it needs to know. A changed selection alone
    // does not rebuild the list, so the boxes that stay must be told to paint again.
    for (QWidget* check : findChildren<QWidget*>(QStringLiteral("row-check")))
        check->update();
    presentSheets();
}

// Replaces the rows only if the rows themselves, the empty notice or the access limit changed
// since the last build. Rebuilding on every refresh would destroy the widgets under the pointer
// and the keyboard focus, for instance while a scan reports its progress.
void JunkScreen3::rebuildList()
{
    const QList<JunkDisplayRow> rows = state_->displayRows();
    const bool nothingFound = L::showsNothingFound(*state_);
    const bool limited = accessLimited();
    // listBuilt_ forces the first build, when the remembered values could happen to equal the
    // current ones. Anything new that a row shows must be compared here or be updated in
    // refresh(), or it would go stale.
    if (listBuilt_ && rows == listedRows_ && nothingFound == listedNothingFound_
        && limited == listedAccessLimited_)
        return;
    listBuilt_ = true;
    listedRows_ = rows;
    listedNothingFound_ = nothingFound;
    listedAccessLimited_ = limited;
    OV3Stack::clear(listHost_);
    // The list holds pointers to buttons of the rows just cleared, so it is emptied in the same
    // step; refresh() walks it right after this method.
    trashButtons_.clear();

    const QList<JunkDisplayRow> safe = state_->safeRows();
    const QList<JunkDisplayRow> trash = state_->trashRows();
    if (!safe.isEmpty()) {
        auto* card = new OV3ListCard;
        card->setObjectName(QStringLiteral("category-card"));
        // The second argument asks for a divider on every row but the last: with 3 rows, i = 0 and
        // 1 give true, and i = 2 gives 3 < 3, false.
        for (qsizetype i = 0; i < safe.size(); ++i)
            card->addRow(categoryRow(safe[i], i + 1 < safe.size()));
        listHost_->addWidget(card);
        if (!trash.isEmpty()) {
            listHost_->addSpacing(14);
            listHost_->addWidget(emptyTrashCard(trash));
        }
    } else if (nothingFound) {
        auto* notice = new OV3InfoBox(QStringLiteral("Brak kategorii do pokazania"),
            QStringLiteral("Nie znaleźliśmy tu nic do posprzątania."), OV3InfoTone::info);
        notice->setObjectName(QStringLiteral("nothing-found"));
        listHost_->addWidget(notice);
    }
    // The rows are made after the footer below them: Tab reads them first.
    QList<QWidget*> chain = OV3TabChain::focusable(listHost_);
    // Both selection buttons go into the chain though at most one is in sight, because which of
    // them shows can change without a rebuild.
    chain << deselectButton_ << selectSafeButton_ << moveToTrashButton_;
    OV3TabChain::order(chain);
}

// Builds one selectable row: check box and icon in front, badge, size and chevron at the end. The
// lambdas copy `row`, since the list it comes from is gone once rebuildList() returns.
QWidget* JunkScreen3::categoryRow(const JunkDisplayRow& row, bool showsDivider)
{
    // The box holds no value of its own: it reads the selection from the state and writes a click
    // back to it, so "select safe" and "deselect all" reach it too.
    auto* check = new OV3Check({ [this, row] { return state_->isRowSelected(row); },
                                   [this, row](bool on) { state_->setRowSelected(row, on); } },
        QStringLiteral("Zaznacz element"));
    check->setObjectName(QStringLiteral("row-check"));
    check->setAccessibleName(row.title);
    auto* leading = OV3Stack::row({ check, new OV3Icon3D(row.iconStyle, 40, row.icon) }, 8);

    auto* end = new QWidget;
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    // The badge depends on the access limit as well as on the row, which is why rebuildList()
    // compares that limit.
    if (row.requiresFullDiskAccess && accessLimited()) {
        auto* badge = new OV3Badge(QStringLiteral("Czeka na zgodę"), OV3BadgeKind::warn);
        badge->setObjectName(QStringLiteral("awaits-access"));
        endRow->addWidget(badge);
    }
    endRow->addWidget(new OV3SizeLabel(
        OV3::Format::fileSize(row.sizeBytes), L::categoryCountText(row.fileCount)));
    if (row.opensFileList()) {
        auto* chevron = new SymbolGlyph(QStringLiteral("chevron.right"), 11, OV3::Palette::ink3());
        chevron->setWeight(QFont::DemiBold);
        chevron->setObjectName(QStringLiteral("chevron"));
        endRow->addWidget(chevron);
    }

    auto* rowWidget = new OV3Row(row.title, row.detail, showsDivider, leading, end);
    rowWidget->setObjectName(QStringLiteral("category-row"));
    // All category rows share one object name; the id tells them apart.
    rowWidget->setProperty("rowId", row.id);
    ovInstantTooltip(rowWidget, QStringLiteral("Pokaż pliki"),
        QStringLiteral("Kliknij, aby zobaczyć pełną listę plików, które zostaną usunięte z tej "
                       "pozycji."),
        320);
    // A row of no files opens nothing: it shows no pointing hand and is no stop of Tab.
    if (row.opensFileList()) {
        // The filter handles the mouse and the activate callback the other way in, and both call
        // openRow() with the same row. The filter needs no variable, as it is the row's child.
        new RowClicks(rowWidget, [this, row] { state_->openRow(row); });
        rowWidget->setOnActivate([this, row] { state_->openRow(row); });
    }
    return rowWidget;
}

// Sets the Trash rows apart from the selectable ones: they have no check box, and each is emptied
// through its own button and its own confirmation.
QWidget* JunkScreen3::emptyTrashCard(const QList<JunkDisplayRow>& rows)
{
    auto* card = new OV3GlassCard(20);
    card->setObjectName(QStringLiteral("empty-trash-card"));
    QColor outline = OV3::Palette::vBad();
    outline.setAlphaF(0.6f);
    card->setOutline(outline);
    // The card has no side margins, so its rows reach both edges; the heading gets its 18 pixels
    // from a wrapper of its own.
    card->contentLayout()->setContentsMargins(0, 0, 0, 6);
    auto* heading = text(
        QStringLiteral("WYMAGA OSOBNEJ DECYZJI"), OV3::Font2::eyebrow(), OV3::Palette::vBad());
    heading->setTracking(1.43);
    auto* headingSlot = OV3Stack::column({ heading }, 0);
    headingSlot->layout()->setContentsMargins(18, 14, 18, 6);
    card->contentLayout()->addWidget(headingSlot);
    for (qsizetype i = 0; i < rows.size(); ++i)
        card->contentLayout()->addWidget(emptyTrashRow(rows[i], i + 1 < rows.size()));
    return card;
}

// Builds a row whose button deletes for good. The home Trash gets its own icon and a fixed title
// and warning; any other Trash shows the texts of its row.
QWidget* JunkScreen3::emptyTrashRow(const JunkDisplayRow& row, bool showsDivider)
{
    const bool home = state_->isHomeTrash(row);
    // The cast gives both branches of the conditional one type; two different widget pointers have
    // no common type by themselves.
    QWidget* leading = home
        ? static_cast<QWidget*>(new OV3ObjectIcon(state_->homeTrashPath(), QStringLiteral("Kosz"),
            40, QStringLiteral("trash"), OV3::IconStyle::grey))
        : new OV3Icon3D(OV3::IconStyle::grey, 40, row.icon);
    auto* end = new QWidget;
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(10);
    endRow->addWidget(new OV3Badge(QStringLiteral("NA STAŁE"), OV3BadgeKind::impactHigh));
    endRow->addWidget(
        new OV3SizeLabel(OV3::Format::fileSize(row.sizeBytes), L::trashCountText(row.fileCount)));
    // The click only notes in the state which Trash is meant. Nothing is deleted until the dialog
    // built in presentSheets() calls emptyTrash().
    auto* empty = screenButton(L::emptyTrashButtonTitle(*state_, row), std::nullopt,
        OV3ButtonStyleKind::danger(), [this, row] { state_->setTrashToEmpty(row); });
    empty->setObjectName(QStringLiteral("empty-trash"));
    endRow->addWidget(empty);
    // Keeps the button with its row, so refresh() can work out its title and whether it is enabled
    // without searching the widgets.
    trashButtons_.append({ empty, row });

    auto* rowWidget = new OV3Row(home ? QStringLiteral("Kosz") : row.title,
        home ? QStringLiteral("Opróżnienie Kosza usuwa pliki na stałe. Tego nie da się cofnąć.")
             : row.detail,
        showsDivider, leading, end);
    rowWidget->setObjectName(QStringLiteral("trash-row"));
    // The button's box is as tall as the button: its ring and shadow need the row's room.
    ov3HostOverflow(empty, rowWidget);
    rowWidget->setProperty("rowId", row.id);
    return rowWidget;
}

// Makes four requests with the same parts: a key, whether the state wants the sheet now, a
// function that builds it, and one that takes the wish back. Closing works by clearing the state's
// flag or row, after which the next call here passes false. A close that left the flag set would
// have the sheet wanted again at the next refresh.
void JunkScreen3::presentSheets()
{
    const JunkScreenState& s = *state_;
    // The functions below may be called after the screen is gone. A QPointer turns null when its
    // object is destroyed, so each function tests it before touching the state; a captured `this`
    // would dangle.
    QPointer<JunkScreen3> self(this);

    sheetRequests_->due(
        kFilesSlot, s.showFullFileList(),
        [self]() -> QWidget* {
            if (!self)
                return nullptr;
            // The numbers are read when the sheet is built, not when it is requested, so they
            // match the selection at that moment. This sheet covers the whole selection and has no
            // row title.
            const JunkScreenState& st = self->state();
            return new FullFileListSheet(
                { std::nullopt, st.selectedTargetIDs(), st.selectedFileCount(),
                    st.selectedSizeBytes(), st.hardDeleteSelected() },
                st.cleaner(), [self] {
                    if (self)
                        self->state().setShowFullFileList(false);
                });
        },
        [self] {
            if (self)
                self->state().setShowFullFileList(false);
        });
    sheetRequests_->due(
        kRowSlot, s.detailRow().has_value(),
        [self]() -> QWidget* {
            // The row is looked up again, as it may have been cleared since the request was made;
            // reading an empty optional would be undefined.
            if (!self || !self->state().detailRow())
                return nullptr;
            // A copy, because closeDetailRow() may clear the original while the sheet still
            // exists.
            const JunkDisplayRow r = *self->state().detailRow();
            return new FullFileListSheet(
                { r.title, r.targetIDs, r.fileCount, r.sizeBytes, r.hardDelete },
                self->state().cleaner(), [self] {
                    if (self)
                        self->state().closeDetailRow();
                });
        },
        [self] {
            if (self)
                self->state().closeDetailRow();
        });
    sheetRequests_->due(
        kCleanSlot, s.confirmClean(),
        [self]() -> QWidget* {
            if (!self)
                return nullptr;
            // The wording comes from the state at the time the dialog is built, so it describes
            // the selection that is about to be cleaned.
            const OVConfirmCopy::Copy copy = self->state().confirmCopy();
            auto* dialog = new JunkConfirmDialog(
                copy.title, copy.message, copy.confirmLabel, QStringLiteral("Anuluj"),
                [self] {
                    if (self)
                        self->state().clean();
                },
                [self] {
                    if (self)
                        self->state().setConfirmClean(false);
                });
            // An emptied Trash among the selection cannot be brought back.
            return self->state().hardDeleteSelected() ? dialog->keepConfirmFromReturn() : dialog;
        },
        [self] {
            if (self)
                self->state().setConfirmClean(false);
        });
    sheetRequests_->due(
        kEmptySlot, s.trashToEmpty().has_value(),
        [self]() -> QWidget* {
            if (!self || !self->state().trashToEmpty())
                return nullptr;
            // The copy travels on into the confirm function. It names the Trash the user was asked
            // about even if trashToEmpty() has been reset by the closing before emptyTrash() runs.
            const JunkDisplayRow r = *self->state().trashToEmpty();
            return (new JunkConfirmDialog(
                        L::emptyTrashTitle(self->state()),
                        QStringLiteral("Pliki znikną natychmiast. Tej operacji nie można cofnąć."),
                        QStringLiteral("Usuń na stałe"), QStringLiteral("Zostaw pliki"),
                        [self, r] {
                            if (self)
                                self->state().emptyTrash(r);
                        },
                        [self] {
                            if (self)
                                self->state().setTrashToEmpty(std::nullopt);
                        }))
                ->keepConfirmFromReturn();
        },
        [self] {
            if (self)
                self->state().setTrashToEmpty(std::nullopt);
        });
}
