/*
 * Builds the settings page once, as titled groups of cards, and then follows SettingsScreenState
 * through its changed signal. Switches read and write the state through pairs of functions, and
 * most buttons only pass the press on to it. refresh() updates texts and visibility in place; the
 * end of the version row and the history are rebuilt only when they differ from the copies last
 * shown. Each rebuild creates new widgets, so it also renews the tab order.
 */
#include "Views3/Screens/Settings/SettingsScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Platform/Workspace.h"
#include "Views3/Components/MakerPages.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/Settings/SettingsHistoryRow.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Rodzaj = PowiadomieniaStanu::Rodzaj;
using UpdateRow = SettingsScreenState::UpdateRow;

namespace
{

// A long failure wraps beside its button in this width, which leaves the version's detail its
// two whole lines, the date of the last attempt included, even in the smallest window.
constexpr int kUpdateStatusWidth = 220;

} // namespace

// The state is a child of the screen and goes with it. The cards have to be built before refresh()
// runs, because it uses the rows and layouts that their builders store in members.
SettingsScreen3::SettingsScreen3(SettingsScreenState::Services services, QWidget* parent)
    : QWidget(parent)
    , state_(new SettingsScreenState(services, this))
{
    setObjectName(QStringLiteral("screen-settings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page_ = new ScreenPage(this);
    page_->scrollArea()->setObjectName(QStringLiteral("settings-scroll"));
    outer->addWidget(page_);
    column_ = page_->column();
    column_->setContentsMargins(44, 34, 44, 40);
    column_->setSpacing(16);

    column_->addWidget(new OV3ScreenHead(std::nullopt, QStringLiteral("Ustawienia"),
        QStringLiteral("Start przy logowaniu, powiadomienia, dostęp do dysku i pomoc."), true));
    column_->addWidget(group(QStringLiteral("Ogólne"), generalCard()));
    column_->addWidget(group(QStringLiteral("Powiadomienia"), notificationsCard()));
    column_->addWidget(group(QStringLiteral("Dostęp do dysku"), accessCard()));
    column_->addWidget(group(QStringLiteral("Prywatność"), telemetryCard()));
    // Kept in a member because refresh() hides the whole group, heading included, when there is no
    // history to show.
    historyGroup_ = group(QStringLiteral("Historia sprzątania"), historyCard());
    historyGroup_->setObjectName(QStringLiteral("settings-history"));
    column_->addWidget(historyGroup_);
    column_->addWidget(group(QStringLiteral("Pomoc"), helpCard()));
    column_->addWidget(footer());
    column_->addStretch(1);

    connect(state_, &SettingsScreenState::changed, this, &SettingsScreen3::refresh);
    // The first fill is done by hand: the builders leave the end of the version row and the
    // history list empty, and both access rows exist side by side until now.
    refresh();
}

// The settings need only three of the things the window lends; the sheets and the orchestrator are
// not passed on.
QWidget* SettingsScreen3::make(const ScreenContext& context, QWidget* parent)
{
    SettingsScreenState::Services services;
    services.app = &context.app;
    services.toasts = &context.toasts;
    services.logger = &context.logger;
    return new SettingsScreen3(services, parent);
}

// Runs each time the screen is shown, not just the first, so the state also hears about a return
// to the settings.
void SettingsScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_->appeared();
}

// The content widgets come without a parent and get one when the card takes them in. Their order
// in the list is their order on the card.
QWidget* SettingsScreen3::group(const QString& title, const QList<QWidget*>& content)
{
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* heading = OV3Stack::text(title.toUpper(), OV3::Font2::eyebrow(), OV3::Palette::ink2());
    heading->setTracking(1.8);
    heading->setObjectName(QStringLiteral("settings-group-title"));
    // The capitals are only for the eye; the heading is marked with the title as it was written.
    ov3MarkHeading(heading, title);
    column->addWidget(heading);
    auto* card = new OV3ListCard;
    for (QWidget* part : content)
        card->addRow(part);
    column->addWidget(card);
    return group;
}

// A badge stands before the end widget when a row has both. The returned row has no parent yet, so
// the caller has to put it on a card.
OV3Row* SettingsScreen3::row(const QString& symbol, const QString& title, const QString& detail,
    std::optional<std::pair<QString, OV3BadgeKind>> badge, bool divider, QWidget* end)
{
    auto* icon = new SymbolGlyph(symbol, 20, OV3::Palette::ink2());
    icon->setFixedSize(28, 28);
    // Stays null when there is neither badge nor end widget, so the row is not given an empty
    // container.
    QWidget* trailing = nullptr;
    if (badge || end) {
        trailing = new QWidget;
        auto* line = new QHBoxLayout(trailing);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        if (badge)
            line->addWidget(new OV3Badge(badge->first, badge->second));
        if (end)
            line->addWidget(end);
    }
    return new OV3Row(title, detail, divider, icon, trailing);
}

QWidget* SettingsScreen3::note(const QString& text)
{
    auto* box = new QWidget;
    auto* padding = new QVBoxLayout(box);
    padding->setContentsMargins(18, 12, 18, 12);
    padding->addWidget(OV3Stack::text(text, OV3Fonts::system(12), OV3::Palette::ink3()));
    return box;
}

QList<QWidget*> SettingsScreen3::generalCard()
{
    QList<QWidget*> rows;
    const QString launchTitle = QStringLiteral("Uruchamiaj Zorbelin przy logowaniu");
    // The switch asks the state for its value through the first function and reports a press
    // through the second. That is why refresh() only has to repaint it.
    launch_ = new OV3Toggle({ [this] { return state_->launchAtLogin(); },
                                [this](const bool& on) { state_->setLaunchAtLogin(on); } },
        launchTitle);
    rows.append(row(QStringLiteral("power"), launchTitle,
        QStringLiteral("Cichy start w tle, bez okna"), std::nullopt, true, launch_));

    // Only an empty container here. rebuildUpdateEnd() fills its layout with the spinner, the
    // status and the button, and empties it again whenever the update row changes.
    auto* end = new QWidget;
    updateEnd_ = new QHBoxLayout(end);
    updateEnd_->setContentsMargins(0, 0, 0, 0);
    updateEnd_->setSpacing(10);
    versionRow_ = row(QStringLiteral("arrow.triangle.2.circlepath"), state_->versionTitle(),
        state_->versionDetail(), std::nullopt, false, end);
    versionRow_->setObjectName(QStringLiteral("settings-version"));
    rows.append(versionRow_);
    return rows;
}

QList<QWidget*> SettingsScreen3::notificationsCard()
{
    QList<QWidget*> rows;
    // The limits named in these details are plain text and are not read from the code that sends
    // the notifications, so the two have to be changed together.
    const struct {
        Rodzaj rodzaj;
        const char* symbol;
        QString title;
        QString detail;
    } switches[] = {
        { Rodzaj::miejsce, "internaldrive", QStringLiteral("Kończy się miejsce na dysku"),
            QStringLiteral(
                "Gdy zostanie mniej niż 15 GB albo 10 % dysku. Najwyżej raz dziennie.") },
        { Rodzaj::kosz, "trash", QStringLiteral("Kosz zajmuje dużo miejsca"),
            QStringLiteral("Gdy w Koszu jest ponad 5 GB. Najwyżej raz w tygodniu.") },
        { Rodzaj::porzadki, "sparkles", QStringLiteral("Przypomnienie o sprzątaniu"),
            QStringLiteral("Gdy od ostatniego sprzątania minęły 2 tygodnie.") },
    };
    for (const auto& item : switches) {
        // A copy for the lambdas below, which outlive both the loop and the local table.
        const Rodzaj rodzaj = item.rodzaj;
        auto* toggle = new OV3Toggle(
            { [this, rodzaj] { return state_->notificationEnabled(rodzaj); },
                [this, rodzaj](const bool& on) { state_->setNotificationEnabled(rodzaj, on); } },
            item.title);
        toggle->setObjectName(
            QStringLiteral("settings-switch-") + PowiadomieniaStanu::rawValue(rodzaj));
        toggles_.append(toggle);
        // The last switch has no divider. The test names its kind, so a switch added after it has
        // to take over this place.
        rows.append(row(QString::fromLatin1(item.symbol), item.title, item.detail, std::nullopt,
            rodzaj != Rodzaj::porzadki, toggle));
    }
    rows.append(note(QStringLiteral(
        "Powiadomienia pokazują się w rogu ekranu, także gdy program jest schowany.")));
    return rows;
}

// Both versions of the row are built, and refresh() shows exactly one according to the access the
// state reports. Neither has a divider, as they are never visible together.
QList<QWidget*> SettingsScreen3::accessCard()
{
    QList<QWidget*> rows;
    accessGranted_ = row(QStringLiteral("shield"),
        QStringLiteral("Pełny dostęp do dysku - włączony"),
        QStringLiteral("Dzięki temu skan widzi wszystkie pliki. Możesz to wyłączyć w Ustawieniach "
                       "systemowych."),
        std::pair(QStringLiteral("WŁĄCZONY"), OV3BadgeKind::impactLow), false, nullptr);
    unlock_ = new OV3Button(QStringLiteral("Odblokuj pełny dostęp"), QStringLiteral("lock.open"),
        OV3ButtonStyleKind::primary(OV3::Theme::settings), false,
        [this] { state_->requestFullDiskAccess(); });
    accessMissing_ = row(QStringLiteral("shield"),
        QStringLiteral("Pełny dostęp do dysku - wyłączony"),
        QStringLiteral("Bez tego Zorbelin nie widzi Dokumentów, Pobranych ani danych Safari, więc "
                       "sprawdzi tylko część Maca."),
        std::pair(QStringLiteral("BRAK"), OV3BadgeKind::warn), false, unlock_);
    rows.append(accessGranted_);
    rows.append(accessMissing_);
    return rows;
}

QList<QWidget*> SettingsScreen3::telemetryCard()
{
    const QString title = QStringLiteral("Pomóż nam ulepszać ten program");
    auto* toggle = new OV3Toggle({ [this] { return state_->telemetryEnabled(); },
                                     [this](const bool& on) { state_->setTelemetryEnabled(on); } },
        title);
    toggle->setObjectName(QStringLiteral("settings-switch-telemetry"));
    // Joining this list is what gets the switch repainted by refresh().
    toggles_.append(toggle);
    return { row(QStringLiteral("chart.bar"), title,
        QStringLiteral("Model Maca, wersja i zbiorcze statystyki skanu. Nigdy Twoich plików, ich "
                       "nazw ani haseł."),
        std::nullopt, false, toggle) };
}

// The list starts empty and is filled by rebuildHistory(). It has no spacing because each history
// row brings its own margins and paints its own rule.
QList<QWidget*> SettingsScreen3::historyCard()
{
    QList<QWidget*> rows;
    auto* list = new QWidget;
    historyList_ = new QVBoxLayout(list);
    historyList_->setContentsMargins(0, 0, 0, 0);
    historyList_->setSpacing(0);
    rows.append(list);
    rows.append(note(QStringLiteral(
        "Pokazujemy ostatnie sprzątania. Przywrócić można tylko to, co nadal jest w Koszu.")));
    return rows;
}

QList<QWidget*> SettingsScreen3::helpCard()
{
    QList<QWidget*> rows;
    auto* write = new OV3Button(QStringLiteral("Napisz do nas"), std::nullopt,
        OV3ButtonStyleKind::ghostSmall(), false, [this] { state_->openSupportMail(); });
    write->setObjectName(QStringLiteral("settings-write"));
    rows.append(row(QStringLiteral("envelope"), QStringLiteral("Napisz do nas"),
        QStringLiteral("Odpowiada technik z Quorvelbrandhaus, zwykle w 1 dzień roboczy."),
        std::nullopt, true, write));
    auto* report = new OV3Button(QStringLiteral("Zgłoś błąd"), std::nullopt,
        OV3ButtonStyleKind::ghostSmall(), false, [this] { state_->reportBug(); });
    report->setObjectName(QStringLiteral("settings-report"));
    rows.append(row(QStringLiteral("exclamationmark.bubble"), QStringLiteral("Zgłoś błąd"),
        QStringLiteral("Wyślemy opis i dziennik aplikacji do naszego serwisu. Bez Twoich plików "
                       "i haseł."),
        std::nullopt, true, report));
    rows.append(row(QStringLiteral("desktopcomputer"), QStringLiteral("Wymagania"),
        SettingsScreenState::requirementsDetail(), std::nullopt, true, nullptr));
    // Kept in a member because its detail comes from the state and is set again on each refresh,
    // unlike the requirements above it.
    serviceRow_ = row(QStringLiteral("wrench.and.screwdriver"),
        QStringLiteral("Serwis Quorvelbrandhaus, Brzelin"), state_->serviceDetail(), std::nullopt,
        false, nullptr);
    rows.append(serviceRow_);
    return rows;
}

namespace
{

// The link is also the context of its own connection, so the callback is dropped together with it.
OV3TextButton* settingsLink(const QString& title, QFont::Weight weight, std::function<void()> open)
{
    QFont face = OV3Fonts::system(13, weight).font;
    face.setUnderline(true);
    auto* link = new OV3TextButton(title, face, OV3::Palette::link());
    QObject::connect(link, &QAbstractButton::clicked, link, std::move(open));
    return link;
}

} // namespace

QWidget* SettingsScreen3::footer()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("settings-footer"));
    auto* line = new QHBoxLayout(bar);
    // Room round the links for their focus rings, which stand off the text outside them.
    const int ring = int(std::ceil(OV3FocusRing::kGap + OV3FocusRing::kWidth));
    line->setContentsMargins(std::max(4, ring), std::max(4, ring), std::max(4, ring), ring);
    line->setSpacing(6);
    const OV3Font face = OV3Fonts::system(13);
    // Makes a new label on every call, as one widget cannot stand in two places of the layout.
    auto separator
        = [&] { return OV3Stack::text(QStringLiteral("·"), face, OV3::Palette::ink2()); };
    line->addWidget(
        OV3Stack::text(SettingsScreenState::footerProductLine(), face, OV3::Palette::ink2()));
    const struct {
        QString title;
        QString path;
    } pages[] = {
        { QStringLiteral("Regulamin"), QStringLiteral("regulamin.html") },
        { QStringLiteral("Prywatność"), QStringLiteral("polityka-prywatnosci.html") },
    };
    // Each page is followed by a separator, so the help link after the loop needs none of its own.
    // The address is captured by value, since the optional ends with its iteration.
    for (const auto& page : pages) {
        // A page whose address is not valid is left out; its separator stays.
        if (const std::optional<QUrl> url = MakerPages::page(page.path))
            line->addWidget(settingsLink(
                page.title, QFont::DemiBold, [url = *url] { Platform::workspace().openUrl(url); }));
        line->addWidget(separator());
    }
    line->addWidget(settingsLink(
        QStringLiteral("Pomoc"), QFont::Normal, [this] { state_->openSupportMail(); }));
    line->addStretch(1);
    return bar;
}

// Asks the same question as refresh(), so it names the row that is visible after the last refresh
// as long as the access has not changed since.
OV3Row* SettingsScreen3::accessRow() const
{
    return state_->hasFullDiskAccess() ? accessGranted_ : accessMissing_;
}

// Read from the layout and not from a second list, so the result follows the rows in their shown
// order. Items that hold no history row are passed over by the cast.
QList<SettingsHistoryRow*> SettingsScreen3::historyRows() const
{
    QList<SettingsHistoryRow*> rows;
    for (int i = 0; i < historyList_->count(); ++i)
        if (auto* row = qobject_cast<SettingsHistoryRow*>(historyList_->itemAt(i)->widget()))
            rows.append(row);
    return rows;
}

// Runs after every change of the state, whatever it was, so the cheap updates are simply repeated
// and the two rebuilds are guarded by comparisons.
void SettingsScreen3::refresh()
{
    const SettingsScreenState& s = *state_;
    versionRow_->detailText()->setText(s.versionDetail());
    // Without this test an unrelated change, such as a flipped switch, would replace the button
    // and restart the spinner.
    if (s.updateRow() != shownUpdateRow_)
        rebuildUpdateEnd();
    accessGranted_->setVisible(s.hasFullDiskAccess());
    accessMissing_->setVisible(!s.hasFullDiskAccess());
    historyGroup_->setVisible(s.showsHistory());
    // Compared as a whole list, so a changed end of a single entry is enough to rebuild all the
    // rows.
    if (s.history() != shownHistory_)
        rebuildHistory();
    serviceRow_->detailText()->setText(s.serviceDetail());
    launch_->update();
    for (OV3Toggle* toggle : toggles_)
        toggle->update();
}

// The end is composed from left to right: a spinner while checking, then the status if there is
// one, then a link or a button if one is due.
void SettingsScreen3::rebuildUpdateEnd()
{
    const UpdateRow shown = state_->updateRow();
    // Remembered as shown, so the next refresh() skips the rebuild until the state reports
    // something else.
    shownUpdateRow_ = shown;
    OV3Stack::clear(updateEnd_);
    // Both are reset because their widgets have just been cleared from the layout and the new
    // state may call for neither. The button's pointer is also tested further down.
    updateStatus_ = nullptr;
    updateButton_ = nullptr;
    if (shown.kind == UpdateRow::Kind::checking) {
        auto* spinner = new OV3Spinner(OV3::Palette::blue(), 2);
        spinner->setFixedSize(16, 16);
        updateEnd_->addWidget(spinner);
    }
    if (!shown.status.isEmpty()) {
        // Warnings and successes have colours of their own; any other tone gets the secondary ink.
        const QColor ink = shown.tone == UpdateRow::Tone::warn ? OV3::Palette::vWarn()
            : shown.tone == UpdateRow::Tone::ok                ? OV3::Palette::vOK()
                                                               : OV3::Palette::ink2();
        updateStatus_ = OV3Stack::text(shown.status, OV3::Font2::rowDetail(), ink);
        updateStatus_->setObjectName(QStringLiteral("settings-update-status"));
        // A long failure wraps beside the button rather than squeezing the version's texts.
        updateStatus_->setMaximumWidth(kUpdateStatusWidth);
        updateStatus_->setAlignment(Qt::AlignRight);
        updateEnd_->addWidget(updateStatus_);
    }
    // The help link wins over a button when the state gives both. With neither, the pointer stays
    // null and nothing is added.
    if (shown.helpLink) {
        updateButton_ = settingsLink(
            QStringLiteral("Pomoc"), QFont::DemiBold, [this] { state_->openHelpMail(); });
        // The mail link of the update row is not underlined.
        QFont face = updateButton_->font();
        face.setUnderline(false);
        updateButton_->setFont(face);
    } else if (shown.button) {
        // Only an offered update gets the prominent style and the download arrow; other buttons in
        // this place stay small. All of them run the same action, and the state decides what it
        // means.
        const bool offered = shown.kind == UpdateRow::Kind::offered;
        updateButton_ = new OV3Button(*shown.button,
            offered ? std::optional(QStringLiteral("arrow.down.circle")) : std::nullopt,
            offered ? OV3ButtonStyleKind::primary(OV3::Theme::settings)
                    : OV3ButtonStyleKind::ghostSmall(),
            false, [this] { state_->updateRowAction(); });
    }
    if (updateButton_) {
        updateButton_->setObjectName(QStringLiteral("settings-update-button"));
        updateEnd_->addWidget(updateButton_);
    }
    // Qt puts newly created widgets at the end of the focus chain, so without this step the new
    // button would be reached after the controls below it.
    orderTabs();
}

// Replaces all the rows at once, as a row cannot change its end after it has been built.
void SettingsScreen3::rebuildHistory()
{
    const QList<SettingsScreenState::HistoryRow> rows = state_->history();
    shownHistory_ = rows;
    OV3Stack::clear(historyList_);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The button keeps the entry's id and not its index, so a press still names the right
        // entry if the list has moved on.
        const QUuid id = rows[i].id;
        // The first row gets no rule above it: three entries have two rules between them.
        historyList_->addWidget(
            new SettingsHistoryRow(rows[i], i > 0, [this, id] { state_->undo(id); }));
    }
    // The undo buttons are new widgets as well and have to be put back in their place before the
    // help buttons.
    orderTabs();
}

// Gathered from the page's column on each call and not stored, so it reflects the widgets present
// after the last rebuild.
QList<QWidget*> SettingsScreen3::tabChain() const
{
    return OV3TabChain::focusable(column_);
}

// Called at the end of both rebuilds, once the new widgets are in their layouts; called earlier,
// it would miss them.
void SettingsScreen3::orderTabs()
{
    OV3TabChain::order(tabChain());
}
