/*
 * Builds the uninstaller's widgets once in the constructor and from then on only rewrites them.
 * The search, sort and uninstall handlers call an action of the state object, the state emits
 * changed, and refresh copies what the state now says back into the widgets. The list and the
 * detail column are built on the same state and refreshed in the same pass, so the parts cannot
 * disagree. The widget-making functions store the pointers that refresh dereferences, so they have
 * to run before its first call. The footer button merely raises a flag; the removal itself starts
 * from a callback of the confirmation.
 */
#include "Views3/Screens/Uninstaller/UninstallerScreen3.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3MenuPicker.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Controls/OV3SearchField.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3AnimatedScanBar.h"
#include "DesignSystem3/Graphics/OV3ScanActivityGlyph.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Graphics/SymbolBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Views3/Components/SelectionFooter.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/Uninstaller/UninstallerAppList.h"
#include "Views3/Screens/Uninstaller/UninstallerDetail.h"
#include "Views3/SheetHost3.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

using OV3Stack::text;

namespace
{

QColor accent()
{
    return OV3::a1(OV3::Theme::uninstaller);
}

// The text is held as UTF-8 bytes because of the Polish letters and the dash, so it has to go
// through fromUtf8 before it reaches the menu.
struct SortEntry {
    InstalledAppSort sort;
    const char* text;
};

// The order here is the order of the menu rows. The picker is matched by the enum value, not by
// the row, so rows may be moved freely. An order without a row would make findData in refresh
// return -1 and leave the picker with nothing selected.
constexpr SortEntry kSortEntries[] = {
    { InstalledAppSort::largest, "Rozmiar: największe najpierw" },
    { InstalledAppSort::smallest, "Rozmiar: najmniejsze najpierw" },
    { InstalledAppSort::newest, "Data modyfikacji: najnowsze" },
    { InstalledAppSort::oldest, "Data modyfikacji: najstarsze" },
    { InstalledAppSort::nameAscending, "Nazwa: A\u2013Z" },
    { InstalledAppSort::nameDescending, "Nazwa: Z\u2013A" },
};

} // namespace

// The state is a child of this widget and dies with it; scans and searches still on the pool then
// find their pointer to it cleared and drop their results.
UninstallerScreen3::UninstallerScreen3(
    UninstallerScreenState::Services services, AppState* app, SheetHost3* sheets, QWidget* parent)
    : ListScreen(app, sheets, QStringLiteral("uninstaller-confirm"), parent)
    , state_(new UninstallerScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-uninstaller"));
    OV3FocusRing::setTheme(this, OV3::Theme::uninstaller);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget;
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(44, 0, 44, 0);
    stack->setSpacing(16);
    stack->addWidget(
        new OV3ScreenHead(QStringLiteral("Sprzątanie"), QStringLiteral("Usuń aplikacje"),
            QStringLiteral("Zaznacz aplikacje do przeniesienia do Kosza razem z wykrytymi plikami "
                           "powiązanymi. Kliknij nazwę, aby je sprawdzić."),
            false));
    // Kept as a member so that refresh can disable the search, the sort menu, the list and the
    // detail with one call. The footer lies outside it and stays live during a run.
    columns_ = new QWidget;
    columns_->setObjectName(QStringLiteral("uninstaller-columns"));
    auto* columns = new QHBoxLayout(columns_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(18);
    QWidget* left = makeLeftColumn();
    // Both columns have a stretch of 1 and share the width evenly; this floor keeps the left one
    // from being squeezed in a narrow window.
    left->setMinimumWidth(380);
    columns->addWidget(left, 1);
    detail_ = new UninstallerDetail(*state_, app);
    columns->addWidget(detail_, 1);
    stack->addWidget(columns_, 1);
    outer->addWidget(body, 1);
    outer->addWidget(makeFooter());

    hostSheets();
    connect(state_, &UninstallerScreenState::changed, this, &UninstallerScreen3::refresh);
    // The state's constructor emits nothing, so the stored sort order and the initial texts reach
    // the widgets through this direct call.
    refresh();
}

// Fills in just the removal store and the logger. The scan, the leftover search and the pool stay
// empty, and the state then falls back to its defaults. The state keeps plain pointers to the
// store and the logger, so both must outlive the screen.
QWidget* UninstallerScreen3::make(const ScreenContext& context, QWidget* parent)
{
    UninstallerScreenState::Services services;
    services.removal = &context.app.uninstallRemoval();
    services.logger = &context.logger;
    return new UninstallerScreen3(std::move(services), &context.app, &context.sheets, parent);
}

QWidget* UninstallerScreen3::makeLeftColumn()
{
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("uninstaller-left"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    search_ = new OV3SearchField(
        QStringLiteral("Szukaj aplikacji…"), QStringLiteral("Wyczyść wyszukiwanie"));
    search_->setObjectName(QStringLiteral("uninstaller-search"));
    // If refresh writing the text back were reported as an edit, setSearch would drop it as
    // unchanged, so the two cannot chase each other.
    connect(search_, &OV3SearchField::edited, this,
        [this](const QString& text) { state_->setSearch(text); });
    layout->addWidget(search_);

    auto* sortRow = new QHBoxLayout;
    sortRow->setSpacing(8);
    sortRow->addWidget(text(QStringLiteral("Sortuj"), OV3Fonts::system(13), OV3::Palette::ink2()),
        0, Qt::AlignVCenter);
    sort_ = new OV3MenuPicker;
    sort_->setObjectName(QStringLiteral("uninstaller-sort"));
    sort_->setAccessibleName(QStringLiteral("Sortowanie aplikacji"));
    sort_->setToolTip(QStringLiteral("To data ostatniej zmiany programu, nie data instalacji. "
                                     "Programy bez daty są na końcu listy."));
    // The enum travels as an int in the item data; the handler below casts it back and refresh
    // searches for it.
    for (const SortEntry& entry : kSortEntries)
        sort_->addItem(QString::fromUtf8(entry.text), int(entry.sort));
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the selection
    // set in refresh does not save the sort order again.
    connect(sort_, &QComboBox::activated, this, [this](int index) {
        state_->setSortOrder(InstalledAppSort(sort_->itemData(index).toInt()));
    });
    sortRow->addWidget(sort_);
    sortRow->addStretch(1);
    layout->addLayout(sortRow);

    count_ = text(QString(), OV3Fonts::system(12, QFont::DemiBold), OV3::Palette::ink3());
    count_->setObjectName(QStringLiteral("uninstaller-count"));
    count_->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(count_);

    auto* card = new OV3ListCard;
    card->setObjectName(QStringLiteral("uninstaller-list-card"));
    auto* states = new QWidget;
    // Holds the scanning placeholder, the empty placeholder and the list, one visible at a time;
    // refresh decides which.
    listStates_ = new QStackedLayout(states);
    scanning_ = makeScanningPlaceholder();
    listStates_->addWidget(scanning_);
    empty_ = makeEmptyPlaceholder();
    listStates_->addWidget(empty_);
    // The stack holds this frame and not the list itself, so refresh has to raise listFrame_;
    // asking the stack for list_ would change nothing.
    listFrame_ = new QWidget;
    auto* frame = new QVBoxLayout(listFrame_);
    frame->setContentsMargins(0, 0, 0, 0);
    list_ = new UninstallerAppList(*state_);
    frame->addWidget(list_);
    new OV3ScrollIndicator(list_, -(OV3ScrollIndicator::width + 4), listFrame_);
    listStates_->addWidget(listFrame_);
    card->addRow(states);
    layout->addWidget(card, 1);
    return column;
}

QWidget* UninstallerScreen3::makeScanningPlaceholder()
{
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("uninstaller-scanning"));
    auto* column = new QVBoxLayout(placeholder);
    column->setContentsMargins(0, 30, 0, 30);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(
        new OV3ScanActivityGlyph(accent(), QStringLiteral("app.badge"), 34), 0, Qt::AlignHCenter);
    auto* title = text(QStringLiteral("Szukam zainstalowanych aplikacji…"),
        OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink2());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* line = text(QStringLiteral("Sprawdzam foldery z aplikacjami na tym Macu."),
        OV3Fonts::system(11.5), OV3::Palette::ink3());
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    column->addSpacing(4);
    // The state knows that a scan runs but not how far it has got, so the bar gets no value
    // instead of a fraction.
    auto* bar = new OV3AnimatedScanBar(std::nullopt, accent());
    bar->setMaximumWidth(190);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return placeholder;
}

// The text starts empty because its wording depends on the search; refresh fills it in.
QWidget* UninstallerScreen3::makeEmptyPlaceholder()
{
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("uninstaller-empty"));
    auto* column = new QVBoxLayout(placeholder);
    column->setContentsMargins(18, 30, 18, 30);
    column->setSpacing(8);
    column->addStretch(1);
    auto* glass = new OV3SymbolButton(QStringLiteral("magnifyingglass"), 20, QFont::Medium,
        OV3::Palette::ink3(), SymbolBox::of(20));
    // The button serves as a picture here: disabled and without a focus policy, it takes neither
    // clicks nor a stop in the Tab order.
    glass->setEnabled(false);
    glass->setFocusPolicy(Qt::NoFocus);
    column->addWidget(glass, 0, Qt::AlignHCenter);
    emptyText_ = text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink2());
    emptyText_->setObjectName(QStringLiteral("uninstaller-empty-text"));
    emptyText_->setAlignment(Qt::AlignHCenter);
    column->addWidget(emptyText_);
    column->addStretch(1);
    return placeholder;
}

// The button and the progress row share one trailing widget, and refresh shows one or the other.
// The headline and the note are made by the footer; their pointers are kept so that refresh can
// rewrite them.
QWidget* UninstallerScreen3::makeFooter()
{
    auto* trailing = new QWidget;
    auto* swap = new QHBoxLayout(trailing);
    swap->setContentsMargins(0, 0, 0, 0);
    uninstallButton_ = new OV3Button(QStringLiteral("Odinstaluj (do Kosza)"),
        QStringLiteral("trash.fill"), OV3ButtonStyleKind::primary(OV3::Theme::uninstaller), false,
        [this] { state_->setConfirmUninstall(true); });
    uninstallButton_->setObjectName(QStringLiteral("uninstall"));
    swap->addWidget(uninstallButton_);
    progressRow_ = new QWidget;
    progressRow_->setObjectName(QStringLiteral("uninstall-progress"));
    auto* progress = new QHBoxLayout(progressRow_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(8);
    progressSpinner_ = new OV3Spinner(OV3::Palette::ink2(), 2);
    progressSpinner_->setFixedSize(16, 16);
    progress->addWidget(progressSpinner_, 0, Qt::AlignVCenter);
    progressText_ = text(QString(), OV3Fonts::system(12.5), OV3::Palette::ink2());
    progressText_->setObjectName(QStringLiteral("uninstall-progress-text"));
    progress->addWidget(progressText_);
    swap->addWidget(progressRow_);

    auto* footer = new SelectionFooter(
        OV3Fonts::system(14.5, QFont::ExtraBold), trailing, OV3Fonts::system(12.5));
    footerHeadline_ = footer->headline();
    footerNote_ = footer->note();
    footerNote_->setColor(OV3::Palette::ink3());
    return footer;
}

// May be called again without harm: startScan returns at once when applications are loaded or a
// scan is running.
void UninstallerScreen3::appeared()
{
    state_->startScan();
}

// Runs in full on every change of the state, so each step must give the same result when repeated
// and must not depend on what changed.
void UninstallerScreen3::refresh()
{
    const UninstallerScreenState& s = *state_;
    const bool scanning = s.scanning();
    // Locked while the confirmation is open as well as during the run, so the ticks cannot be
    // changed here between the question and the answer.
    columns_->setEnabled(!s.uninstalling() && !s.confirmUninstall());

    search_->setText(s.search());
    const int sortIndex = sort_->findData(int(s.sortOrder()));
    if (sort_->currentIndex() != sortIndex)
        sort_->setCurrentIndex(sortIndex);
    // A scan starts only with an empty list, so the label would claim zero applications until it
    // ends.
    count_->setVisible(!scanning);
    count_->setText(s.appsCountLabel());

    // Has to come before the rowCount test below, which would otherwise judge the rows of the
    // previous pass.
    list_->refresh();
    // Scanning is tested first because the list is also empty then, and the empty placeholder
    // would wrongly say that nothing was found.
    if (scanning)
        listStates_->setCurrentWidget(scanning_);
    else if (list_->rowCount() == 0)
        listStates_->setCurrentWidget(empty_);
    else
        listStates_->setCurrentWidget(listFrame_);
    emptyText_->setText(s.search().isEmpty()
            ? QStringLiteral("Nie znaleziono żadnych zainstalowanych aplikacji.")
            : QStringLiteral("Żadna aplikacja nie pasuje do „%1”.").arg(s.search()));

    detail_->refresh();

    // True when at least one ticked application is still being searched: with A and B ticked and
    // only B loading, the note says so. The same overlap makes canUninstall false, so the note
    // explains the disabled button.
    bool searching = false;
    for (const QUuid& id : s.checkedApps())
        searching = searching || s.loadingIDs().contains(id);
    // An outcome takes the place of the batch summary until a selection, a tick or a new run
    // clears it in the state.
    if (const auto& result = s.resultMessage()) {
        footerHeadline_->setText(*result);
        footerHeadline_->setColor(s.resultFailed() ? OV3::Palette::vBad() : OV3::Palette::vOK());
        footerNote_->setText(s.resultFailed()
                ? s.failedAppsSummary()
                : QStringLiteral("Przeniesione pliki można przywrócić z Kosza."));
    } else {
        // The first number counts applications, the second adds their ticked leftovers: one
        // application of 100 MB with 20 MB of ticked leftovers gives a count of 1 and a size of
        // 120 MB.
        footerHeadline_->setText(QStringLiteral("Zaznaczono: %1 · %2")
                                     .arg(OV3::Format::count(s.targetApps().size()))
                                     .arg(OV3::Format::fileSize(s.batchBytes())));
        footerHeadline_->setColor(OV3::Palette::ink());
        footerNote_->setText(searching
                ? QStringLiteral("Sprawdzam pliki zaznaczonych aplikacji…")
                : QStringLiteral("Pliki trafią do Kosza. Dane aplikacji wybierasz w podglądzie."));
    }
    const bool running = s.uninstalling();
    uninstallButton_->setVisible(!running);
    uninstallButton_->setEnabled(s.canUninstall());
    progressRow_->setVisible(running);
    progressSpinner_->setVisible(running);
    progressText_->setText(s.uninstallProgress());
    presentConfirmation();
}

// Called on every refresh with the current flag, so the dialog follows the state and not the
// button. The callbacks capture nothing and read the state through the screen they are given. The
// copy's message is replaced by confirmMessage, which puts the names of the applications in front
// of it.
void UninstallerScreen3::presentConfirmation()
{
    followConfirmation<UninstallerScreen3>(
        this, state_->confirmUninstall(),
        [](UninstallerScreen3& screen) {
            OVConfirmCopy::Copy copy = screen.state().confirmCopy();
            copy.message = screen.state().confirmMessage();
            return copy;
        },
        [](UninstallerScreen3& screen) { screen.state().performUninstall(); },
        [](UninstallerScreen3& screen) { screen.state().setConfirmUninstall(false); });
}
