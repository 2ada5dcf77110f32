/*
 * Shows the search for duplicate files: an intro with the places to scan, or a results page with
 * the scan's progress, the filter chips, the list of groups and a footer that leads to the
 * removal. The constructor builds the widgets, and what the user does in them goes to
 * DupScreenState. Its changed signal runs refresh(), which carries the state back into the
 * widgets. The intro's places and the group list are built anew only when the data they were made
 * from has changed. Checks and the switch get a getter and a setter on the state.
 */
#include "Views3/Screens/Duplicates/DupScreen3.h"

#include "App/AppState.h"
#include "App/WynikiSkanow.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Chip.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Focus/OV3TabChain.h"
#include "DesignSystem3/Graphics/OV3FileIcon.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Graphics/SymbolBox.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3HeadRowLayout.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OVConfirmCopy.h"
#include "Platform/Paths.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/ScreenButton.h"
#include "Views3/Components/ScreenHeadRow.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Components/SelectionFooter.h"
#include "Views3/Screens/Duplicates/DupRowTexts.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

using OV3Stack::text;

namespace
{

// A plain button's symbol takes the body text's size.
constexpr qreal kRemovePoints = 13;
// A little smaller than the 12 pt title it stands beside.
constexpr qreal kPlusPoints = 10;

// A plain underlined text button, the look of a link.
QToolButton* linkButton(const QString& title, const OV3Font& font, const QColor& color,
    bool underline, std::function<void()> action)
{
    // Made without a parent: the layout it is added to gives it one.
    auto* link = new QToolButton;
    link->setText(title);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    QFont face = font.font;
    face.setUnderline(underline);
    link->setFont(face);
    // HexArgb keeps the colour's alpha, which a plain name() would drop.
    link->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: none; }")
                            .arg(color.name(QColor::HexArgb)));
    // The link is also the context of the connection, so the action cannot run once the button is
    // gone.
    QObject::connect(link, &QToolButton::clicked, link, std::move(action));
    return link;
}

} // namespace

// The state is made in the initializer list because makeIntro() and makeResults() already read
// titles, the filter and the empty panel's icon from it. The pages and the bottom bar follow, and
// only then the first refresh().
DupScreen3::DupScreen3(
    DupScreenState::Services services, AppState* app, SheetHost3* sheets, QWidget* parent)
    : ListScreen(app, sheets, QStringLiteral("dup-confirm-delete"), parent)
    , state_(new DupScreenState(std::move(services), this))
{
    setObjectName(QStringLiteral("screen-dup"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget;
    situations_ = new QStackedLayout(body);
    // The order of the two pages counts: refresh() picks the intro as index 0 and the results as
    // index 1.
    intro_ = makeIntro();
    situations_->addWidget(intro_);
    situations_->addWidget(makeResults());
    outer->addWidget(body, 1);

    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("bottom-bar"));
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    bottomColumn->setSpacing(0);
    // The banner lies in a padded slot, and accessBanner_ points to the slot. Hiding only the
    // banner would leave its 8 pt margins above the footer.
    auto* bannerSlot = new QWidget;
    auto* bannerPadding = new QVBoxLayout(bannerSlot);
    bannerPadding->setContentsMargins(44, 8, 44, 8);
    FDABanner* banner = documentsAccessBanner();
    banner->setObjectName(QStringLiteral("access-banner"));
    bannerPadding->addWidget(banner);
    accessBanner_ = bannerSlot;
    bottomColumn->addWidget(bannerSlot);
    footer_ = makeFooter();
    bottomColumn->addWidget(footer_);
    outer->addWidget(bottom);

    hostSheets();
    // Connected once all the parts exist, since refresh() uses their pointers without checking
    // them.
    connect(state_, &DupScreenState::changed, this, &DupScreen3::refresh);
    refresh();
}

// Collects what the state works with from the app and the context. The services hold addresses,
// not copies, so the app's objects and the toasts have to outlive the screen.
QWidget* DupScreen3::make(const ScreenContext& context, QWidget* parent)
{
    DupScreenState::Services services;
    services.results = &context.app.wynikiSkanow();
    services.scan = &context.app.dupScan();
    services.removal = &context.app.dupRemoval();
    services.toasts = &context.toasts;
    services.home = Platform::paths().home();
    return new DupScreen3(std::move(services), &context.app, &context.sheets, parent);
}

// Lays out the intro as a column at most 460 wide, held in the middle by equal stretches above and
// below. The places are an empty slot here, which rebuildIntroPlaces() fills.
QWidget* DupScreen3::makeIntro()
{
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("intro"));
    auto* outer = new QVBoxLayout(frame);
    outer->setContentsMargins(44, 0, 44, 28);
    outer->addStretch(1);
    auto* column = new QWidget;
    column->setMaximumWidth(460);
    auto* content = new QVBoxLayout(column);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(24);

    auto* orb
        = new OV3Orb(OV3::OrbStyle::teal, 130, QStringLiteral("square.on.square"), 0.44, true);
    content->addWidget(orb, 0, Qt::AlignHCenter);
    auto* title = text(QStringLiteral("Duplikaty plików"), OV3Fonts::system(24, QFont::ExtraBold),
        OV3::Palette::ink());
    title->setAlignment(Qt::AlignHCenter);
    auto* line = text(QStringLiteral("Znajdziemy pliki, które masz w dwóch kopiach. Oryginał "
                                     "zawsze zostaje."),
        OV3Fonts::system(13.5), OV3::Palette::ink2());
    line->setAlignment(Qt::AlignHCenter);
    content->addWidget(OV3Stack::column({ title, line }, 8));

    auto* places = new QWidget;
    places->setObjectName(QStringLiteral("intro-places"));
    introPlaces_ = new QVBoxLayout(places);
    introPlaces_->setContentsMargins(0, 0, 0, 0);
    content->addWidget(places);

    introStart_
        = screenButton(QStringLiteral("Znajdź kopie plików"), QStringLiteral("magnifyingglass"),
            OV3ButtonStyleKind::primary(OV3::Theme::dup), [this] { state_->startFromIntro(); });
    introStart_->setObjectName(QStringLiteral("intro-start"));
    content->addWidget(introStart_, 0, Qt::AlignHCenter);
    auto* link = linkButton(state_->addFolderLinkTitle(), OV3Fonts::system(13, QFont::DemiBold),
        OV3::Palette::link(), true, [this] { state_->addFolder(); });
    // refresh() looks the link up by this name to renew its title, so both places must use the
    // same one.
    link->setObjectName(QStringLiteral("intro-add-folder"));
    content->addWidget(link, 0, Qt::AlignHCenter);

    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return frame;
}

// Fills the intro's slot with a single line while no extra folder is chosen, and otherwise with a
// card that holds a row for the home scope and one for each folder. It runs at every refresh, so
// it first compares the folders and the home scope with those it last built from.
void DupScreen3::rebuildIntroPlaces()
{
    const DupScreenState& s = *state_;
    // The flag covers the first call: an empty folder list could equal the still empty
    // listedFolders_, and the slot would stay blank.
    if (introPlacesBuilt_ && listedFolders_ == s.extraFolders() && listedScanHome_ == s.scanHome())
        return;
    introPlacesBuilt_ = true;
    // Noted before the early return below, so that the single line counts as built too.
    listedFolders_ = s.extraFolders();
    listedScanHome_ = s.scanHome();
    OV3Stack::clear(introPlaces_);
    if (s.extraFolders().isEmpty()) {
        auto* line = text(QStringLiteral("Sprawdzimy Dokumenty, Pobrane, Pulpit i Zdjęcia."),
            OV3Fonts::system(14, QFont::DemiBold), OV3::Palette::ink());
        line->setObjectName(QStringLiteral("places-line"));
        line->setAlignment(Qt::AlignHCenter);
        introPlaces_->addWidget(line);
        return;
    }
    auto* card = new OV3GlassCard(20);
    card->setObjectName(QStringLiteral("folder-card"));
    QVBoxLayout* rows = card->contentLayout();
    rows->setContentsMargins(18, 18, 18, 18);
    rows->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("Które miejsca sprawdzić"),
        OV3Fonts::system(14, QFont::Bold), OV3::Palette::ink()));
    header->addStretch(1);
    auto* add
        = linkButton(QStringLiteral("Dodaj inny folder…"), OV3Fonts::system(12, QFont::DemiBold),
            OV3::Palette::blue(), false, [this] { state_->addFolder(); });
    add->setObjectName(QStringLiteral("card-add-folder"));
    // The style sets the symbol 4 pt before the text.
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setIcon(SymbolBox::icon(QStringLiteral("plus"), kPlusPoints, QFont::Bold,
        OV3::Palette::blue(), add->devicePixelRatioF()));
    add->setIconSize(SymbolBox::of(kPlusPoints));
    header->addWidget(add);
    rows->addLayout(header);

    // Makes one row of the card. An empty `onToggle` leaves out the check and an empty `onRemove`
    // the remove button: the home row has only the check, a folder's row only the button.
    const auto scopeRow = [this](const QString& icon, const QString& name, bool checked,
                              std::function<void()> onToggle, std::function<void()> onRemove) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("scope-row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        if (onToggle) {
            // The getter reads scanHome() itself, so a row with `onToggle` can stand for the home
            // scope only. The value the check hands over is dropped, because the action flips the
            // state on its own.
            auto* check = new OV3Check(
                { [this] { return state_->scanHome(); }, [onToggle](bool) { onToggle(); } },
                QStringLiteral("Zaznacz element"));
            check->setObjectName(QStringLiteral("home-check"));
            check->setAccessibleName(name);
            line->addWidget(check, 0, Qt::AlignVCenter);
        }
        auto* glyph = new SymbolGlyph(icon, 12, OV3::Palette::ink3());
        glyph->setFixedWidth(18);
        line->addWidget(glyph, 0, Qt::AlignVCenter);
        // A home scope left out of the scan is written paler. The colour is fixed when the row is
        // made, which is why a change of scanHome() has to rebuild the card.
        auto* label = text(OV3DisplayName::oneLine(name), OV3Fonts::system(13),
            checked ? OV3::Palette::ink() : OV3::Palette::ink3());
        label->setObjectName(QStringLiteral("scope-name"));
        label->setMaxLines(1);
        // Cut in the middle, a long name keeps both its start and its end in sight.
        label->setElideMode(Qt::ElideMiddle);
        line->addWidget(label, 1, Qt::AlignVCenter);
        if (onRemove) {
            auto* remove = new OV3SymbolButton(QStringLiteral("xmark.circle.fill"), kRemovePoints,
                QFont::Normal, OV3::Palette::ink3(), SymbolBox::of(kRemovePoints));
            remove->setObjectName(QStringLiteral("remove-folder"));
            remove->setCursor(Qt::PointingHandCursor);
            remove->setToolTip(QStringLiteral("Usuń folder z zakresu skanu"));
            remove->setAccessibleName(QStringLiteral("Usuń folder z zakresu skanu"));
            QObject::connect(remove, &QAbstractButton::clicked, remove, std::move(onRemove));
            line->addWidget(remove, 0, Qt::AlignVCenter);
        }
        return row;
    };
    rows->addWidget(scopeRow(QStringLiteral("house.fill"),
        QStringLiteral("Cały mój Mac (Dokumenty, Pobrane, Pulpit, Zdjęcia)"), s.scanHome(),
        [this] { state_->toggleScanHome(); }, {}));
    // The removal captures `folder` by value, as it runs long after the loop's reference has
    // ended. The row shows only the last path component: "/Volumes/Backup" reads "Backup".
    for (const QString& folder : s.extraFolders())
        rows->addWidget(scopeRow(QStringLiteral("externaldrive.fill"), folder.section(u'/', -1),
            true, {}, [this, folder] { state_->removeFolder(folder); }));
    introPlaces_->addWidget(card);
}

// Builds the results page with the parts for all its situations at once: the running scan, the
// groups, a category with no groups and no groups at all. refresh() then shows those that apply,
// and the order in which they join the column is their order on the screen.
QWidget* DupScreen3::makeResults()
{
    page_ = new ScreenPage;
    page_->scrollArea()->setObjectName(QStringLiteral("dup-scroll"));
    QVBoxLayout* column = page_->column();
    column->setContentsMargins(44, 0, 44, 28);
    column->setSpacing(16);

    auto* header = new ScreenHeadRow(
        QStringLiteral("Sprzątanie"), QStringLiteral("Duplikaty plików"), state_->headTitle());
    head_ = header->head();
    head_->subtitleText()->setObjectName(QStringLiteral("head-subtitle"));
    stopButton_ = screenButton(QStringLiteral("Zatrzymaj"), QStringLiteral("stop.fill"),
        OV3ButtonStyleKind::ghost(), [this] { state_->stopScan(); });
    stopButton_->setObjectName(QStringLiteral("stop"));
    rescanButton_
        = screenButton(QStringLiteral("Skanuj ponownie"), QStringLiteral("arrow.clockwise"),
            OV3ButtonStyleKind::ghostSmall(), [this] { state_->startScan(); });
    rescanButton_->setObjectName(QStringLiteral("rescan"));
    // Both buttons are handed over, but one is seen at a time: stop during a scan, rescan
    // otherwise.
    header->addActions({ stopButton_, rescanButton_ }, 0, 40);
    column->addWidget(header);

    FDABanner* partial = partialResultBanner();
    partial->setObjectName(QStringLiteral("partial-banner"));
    partialBanner_ = partial;
    column->addWidget(partial);

    // Starts with the status text alone; refresh() sets the counts, the fraction and the path
    // while a scan runs.
    scanning_ = new OV3ScanProgress({}, std::nullopt, state_->scanStatus(), std::nullopt,
        OV3::Palette::blue(), QStringLiteral("magnifyingglass"));
    scanning_->setObjectName(QStringLiteral("scanning-card"));
    column->addWidget(scanning_);

    controls_ = new QWidget;
    controls_->setObjectName(QStringLiteral("controls"));
    auto* lead = new QWidget;
    lead->setObjectName(QStringLiteral("smart-select-row"));
    auto* controlsRow = new QHBoxLayout(lead);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(14);
    auto* smart = new OV3Toggle({ [this] { return state_->smartSelect(); },
                                    [this](bool on) { state_->setSmartSelect(on); } },
        QStringLiteral("Włącz opcję"));
    smart->setObjectName(QStringLiteral("smart-select"));
    smart->setAccessibleName(QStringLiteral("Inteligentny wybór kopii"));
    controlsRow->addWidget(smart, 0, Qt::AlignVCenter);
    auto* caption = new QWidget;
    auto* captionRow = new QHBoxLayout(caption);
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->setSpacing(0);
    captionRow->addWidget(text(QStringLiteral("Inteligentny wybór "),
        OV3Fonts::system(13.5, QFont::Bold), OV3::Palette::ink()));
    captionRow->addWidget(text(QStringLiteral("- zachowaj najnowszą kopię"), OV3Fonts::system(13.5),
        OV3::Palette::ink3()));
    controlsRow->addWidget(caption, 0, Qt::AlignVCenter);
    controlsRow->addStretch(1);
    auto* chipsRow = new QWidget;
    chipsRow->setObjectName(QStringLiteral("chips"));
    auto* chips = new QHBoxLayout(chipsRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // chips_ keeps the order of allDupFilters, because refresh() pairs the two by index to mark
    // the active chip.
    for (DupFilter filter : allDupFilters) {
        auto* chip = new OV3Chip(DupFilters::rawValue(filter), state_->filter() == filter,
            [this, filter] { state_->setFilter(filter); });
        chip->setObjectName(QStringLiteral("chip"));
        chips_.append(chip);
        chips->addWidget(chip);
    }
    // The switch's caption stays on its one line: where the chips leave it too little room,
    // they move under it.
    auto* controlsLayout = new OV3HeadRowLayout(lead, chipsRow,
        { .spacing = 14 + 12 + 14, .actionsTop = 0, .wrappedGap = 10, .centred = true }, controls_);
    // Measured after the switch and its caption have joined the row; taken earlier, the hint would
    // be too narrow.
    controlsLayout->setHeadNeed(lead->sizeHint().width());
    column->addWidget(controls_);

    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("group-list"));
    // Left empty here: rebuildList() puts the card in and clears it out again.
    listHost_ = new QVBoxLayout(list);
    listHost_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list);

    auto* none = text(QStringLiteral("Brak duplikatów w tej kategorii."), OV3Fonts::system(13.5),
        OV3::Palette::ink3());
    none->setAlignment(Qt::AlignHCenter);
    noneInCategory_ = OV3Stack::column({ none }, 0);
    noneInCategory_->setObjectName(QStringLiteral("none-in-category"));
    noneInCategory_->layout()->setContentsMargins(0, 36, 0, 36);
    column->addWidget(noneInCategory_);

    emptyPanel_ = new QWidget;
    emptyPanel_->setObjectName(QStringLiteral("empty-panel"));
    auto* empty = new QVBoxLayout(emptyPanel_);
    empty->setContentsMargins(0, 64, 0, 64);
    empty->setSpacing(18);
    // Remembered to tell in refresh() whether the state now asks for another icon, which takes a
    // new orb.
    emptyIcon_ = state_->emptyPanel().icon;
    emptyOrb_ = new OV3Orb(OV3::OrbStyle::teal, 118, emptyIcon_, 0.44, false);
    empty->addWidget(emptyOrb_, 0, Qt::AlignHCenter);
    emptyTitle_ = text(QString(), OV3Fonts::system(21, QFont::ExtraBold), OV3::Palette::ink());
    emptyTitle_->setObjectName(QStringLiteral("empty-title"));
    emptyTitle_->setAlignment(Qt::AlignHCenter);
    emptyMessage_ = text(QString(), OV3Fonts::system(13.5), OV3::Palette::ink2());
    emptyMessage_->setObjectName(QStringLiteral("empty-message"));
    emptyMessage_->setAlignment(Qt::AlignHCenter);
    empty->addWidget(OV3Stack::column({ emptyTitle_, emptyMessage_ }, 6));
    column->addWidget(emptyPanel_);
    // Takes up the spare height, so that the parts of a short page stay at the top.
    column->addStretch(1);
    return page_;
}

// The button removes nothing by itself: it sets the state's confirm flag, and the question is put
// from there. The headline and the note are taken from the footer so that refresh() can set their
// texts.
QWidget* DupScreen3::makeFooter()
{
    removeButton_ = screenButton(QStringLiteral("Przenieś kopie do Kosza"), QStringLiteral("trash"),
        OV3ButtonStyleKind::primary(OV3::Theme::dup), [this] { state_->setConfirmDelete(true); });
    removeButton_->setObjectName(QStringLiteral("remove"));
    auto* footer = new SelectionFooter(OV3Fonts::system(15, QFont::Bold, true), removeButton_);
    footerHeadline_ = footer->headline();
    footerNote_ = footer->note();
    return footer;
}

// Only passes the event on; the widgets follow when the state reports a change.
void DupScreen3::appeared()
{
    state_->appeared();
}

// Carries the whole state into the widgets, at the end of the constructor and after every change.
// It should only read the state: a setter called from here could emit changed and enter it again.
// Below the head, three cases exclude each other: a running scan, groups to show, or neither.
void DupScreen3::refresh()
{
    const DupScreenState& s = *state_;
    const bool intro = s.showIntro();
    situations_->setCurrentIndex(intro ? 0 : 1);
    // The intro is kept up to date even while the results are in front, so it is right when it
    // comes back.
    rebuildIntroPlaces();
    introStart_->setEnabled(s.canStartFromIntro());
    if (auto* link = intro_->findChild<QToolButton*>(QStringLiteral("intro-add-folder")))
        link->setText(s.addFolderLinkTitle());

    const bool scanning = s.scanning();
    const bool hasGroups = !s.groups().isEmpty();
    head_->subtitleText()->setText(s.headTitle());
    stopButton_->setVisible(scanning);
    rescanButton_->setVisible(!scanning);
    rescanButton_->setEnabled(s.canRescan());
    // Needs read issues and groups together. With issues but no groups, the empty panel is shown
    // without this banner.
    partialBanner_->setVisible(!scanning && s.readIssues().count >= 1 && hasGroups);

    scanning_->setVisible(scanning);
    // Until there is progress to read, `p` holds nothing: both counts are then written as 0 and
    // the path is left out. Outside a scan the hidden card keeps its last values.
    if (scanning) {
        const auto& p = s.progress();
        scanning_->setValues(
            { OV3ScanMetric(QStringLiteral("doc.fill"),
                  DupScreenState::formatCount(p ? p->scanned : 0) + QStringLiteral(" plików"),
                  OV3::Palette::blue()),
                OV3ScanMetric(QStringLiteral("square.on.square"),
                    DupScreenState::formatCount(p ? p->candidateCount : 0)
                        + QStringLiteral(" plików do sprawdzenia"),
                    OV3::Palette::teal()) },
            s.hashFraction(), s.scanStatus(), p ? std::optional(p->currentPath) : std::nullopt);
    }
    const bool filteredAny = !s.filteredGroups().isEmpty();
    // Goes by all the groups, not the filtered ones: when a filter lets nothing through, the chips
    // have to stay so that another can be chosen.
    controls_->setVisible(!scanning && hasGroups);
    for (qsizetype i = 0; i < chips_.size(); ++i)
        static_cast<OV3Chip*>(chips_[i])->setActive(allDupFilters[std::size_t(i)] == s.filter());
    // Stands in for the list when the filter alone empties it: with five groups and no video among
    // them, the video chip brings up this line.
    noneInCategory_->setVisible(!scanning && hasGroups && !filteredAny);
    rebuildList();

    const bool empty = !scanning && !hasGroups;
    emptyPanel_->setVisible(empty);
    const DupScreenState::EmptyPanel panel = s.emptyPanel();
    if (panel.icon != emptyIcon_) {
        emptyIcon_ = panel.icon;
        auto* orb = new OV3Orb(OV3::OrbStyle::teal, 118, emptyIcon_, 0.44, false);
        static_cast<QBoxLayout*>(emptyPanel_->layout())->replaceWidget(emptyOrb_, orb);
        // replaceWidget() takes the old orb out of the layout but leaves it a child of the panel,
        // so it has to be deleted as well.
        emptyOrb_->deleteLater();
        emptyOrb_ = orb;
    }
    emptyTitle_->setText(panel.title);
    emptyMessage_->setText(panel.message);

    accessBanner_->setVisible(accessLimited());
    footer_->setVisible(!scanning && hasGroups);
    footerHeadline_->setText(s.footerHeadline());
    footerNote_->setText(s.footerNote());
    removeButton_->setEnabled(s.canRemove());
    // Ticking a group does not rebuild the list, so the checks are repainted to show what their
    // getters now return.
    for (QWidget* check : findChildren<QWidget*>(QStringLiteral("group-check")))
        check->update();
    for (QWidget* check : findChildren<QWidget*>(QStringLiteral("home-check")))
        check->update();
    presentConfirmation();
}

// Makes the card of groups anew when the filtered groups have changed, and otherwise leaves the
// rows as they are. A refresh for a mere tick or a new footer text thus costs no new widgets and
// does not take the focus from a row.
void DupScreen3::rebuildList()
{
    const QList<DuplicateGroupPtr> shown = state_->filteredGroups();
    QList<std::pair<DuplicateGroupPtr, qsizetype>> now;
    // The file count belongs to the comparison because the pointers alone would miss a change
    // inside a group: one that goes from three files to two is still the same object, but its
    // texts differ.
    for (const DuplicateGroupPtr& group : shown)
        now.append({ group, group->files().size() });
    if (listBuilt_ && now == listed_)
        return;
    listBuilt_ = true;
    // The list holds shared pointers, so the groups it names stay alive until the next rebuild. A
    // new group therefore cannot turn up at the address of an old one and pass for it.
    listed_ = now;
    OV3Stack::clear(listHost_);
    if (shown.isEmpty())
        return;
    auto* card = new OV3ListCard;
    card->setObjectName(QStringLiteral("group-card"));
    // Each row but the last gets a divider: of three groups, rows 0 and 1 have one and row 2 has
    // none.
    for (qsizetype i = 0; i < shown.size(); ++i)
        card->addRow(groupRow(shown[i], i + 1 < shown.size()));
    listHost_->addWidget(card);
    // The groups are made after the footer below them: Tab reads them first.
    QList<QWidget*> chain = OV3TabChain::focusable(listHost_);
    // The order is set again for every new card, as the one set before named rows that have since
    // been cleared.
    chain << removeButton_;
    OV3TabChain::order(chain);
}

// Builds the row of one group. Its texts are worked out here once and stay as they are until the
// list is rebuilt; only the check goes on reading the state.
QWidget* DupScreen3::groupRow(const DuplicateGroupPtr& group, bool showsDivider)
{
    const DupRowTexts::Row texts = DupRowTexts::of(
        *group, state_->locationSummary(*group), state_->otherNamesSummary(*group));
    // The check's functions hold the group weakly, so the row does not keep it alive. Once the
    // group is gone, the check reads as not ticked and a click on it changes nothing.
    std::weak_ptr<DuplicateGroup> weak = group;
    auto* check = new OV3Check({ [this, weak] {
                                    const auto g = weak.lock();
                                    return g && state_->isChecked(*g);
                                },
                                   [this, weak](bool on) {
                                       if (const auto g = weak.lock())
                                           state_->setChecked(*g, on);
                                   } },
        QStringLiteral("Zaznacz element"));
    check->setObjectName(QStringLiteral("group-check"));
    check->setAccessibleName(texts.checkLabel);
    auto* leading = OV3Stack::row(
        { check,
            new OV3FileIcon(texts.iconLabel, OV3::fileIconStyleForExtension(texts.extension)) },
        12);
    // The two numbers differ by one: for three files the badge says "×3" and the size label counts
    // the two copies to remove.
    auto* end = OV3Stack::row({ new OV3Badge(texts.badge, OV3BadgeKind::warn),
                                  new OV3SizeLabel(texts.size, QStringLiteral("do usunięcia")) },
        12);
    auto* row = new OV3Row(texts.title, texts.detail, showsDivider, leading, end);
    row->setObjectName(QStringLiteral("group-row"));
    return row;
}

// Runs at the end of every refresh, so the question follows the state and not the click. The
// function passed along captures nothing and reads the confirm text from the screen it is given,
// so each call gets the current one.
void DupScreen3::presentConfirmation()
{
    followRemovalConfirmation<DupScreen3>(
        this, [](DupScreen3& screen) { return screen.state().confirmCopy(); });
}
