/*
 * Builds and updates the column that tells what would be removed for the selected application. The
 * constructor makes two pages once, a hint and a scrolled detail page, and refresh() then reads
 * the state, picks the page and shows, hides or refills its parts. Ticks write straight to the
 * state and do not touch the widgets here, so the owner has to call refresh() after the state
 * changes. The last shown application and leftover list are remembered, so only a real change of
 * either redoes the head or the rows. Apart from that, resizeEvent() moves a few widgets between
 * layouts when the column crosses wideWidth.
 */
#include "Views3/Screens/Uninstaller/UninstallerDetail.h"

#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Disclosure.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Graphics/SymbolBox.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "DesignSystem3/Theme/OV3Theme.h"
#include "Foundation/ByteCountText.h"
#include "Services/Core/PermissionsService.h"
#include "Services/FileWalk/RawPath.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Uninstaller/LeftoverRow3.h"
#include "Views3/Screens/Uninstaller/UninstallerScreenState.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

using OV3Stack::text;

namespace
{

QString displayPath(const InstalledApp& app)
{
    return FileWalk::RawPath::display(app.path);
}

// Made empty; refreshHead() fills it in. The ignored width keeps a long path from widening the
// column: the line takes what it is given and shortens the middle, where the least telling folders
// usually are.
OV3TextBlock* pathLine(const QColor& color)
{
    auto* line = text(QString(), OV3::Font2::path(), color);
    line->setMaxLines(1);
    line->setElideMode(Qt::ElideMiddle);
    line->setKeepsLastName(true);
    line->setSelectable(true);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return line;
}

// Upper-cases only the title given here. Whoever changes the text later has to upper-case it
// again, as refresh() does for the heading above the bundle card.
OV3TextBlock* eyebrow(const QString& title)
{
    auto* heading = text(title.toUpper(), OV3::Font2::eyebrow(), OV3::Palette::ink3());
    heading->setTracking(1.4);
    return heading;
}

// A symbol that is only a picture: not focusable, not read out.
QWidget* symbol(const QString& name, qreal points, const QColor& color)
{
    auto* glyph = new OV3SymbolButton(name, points, QFont::Normal, color, SymbolBox::of(points));
    glyph->setEnabled(false);
    glyph->setCursor(Qt::ArrowCursor);
    ov3MarkDecorative(glyph);
    return glyph;
}

// Deletes later, so a row whose tick started the change is not deleted under its own click.
void clearLater(QLayout* layout)
{
    // takeAt(0) shortens the layout by one each time, so index 0 is the next item until it returns
    // null. Meant for layouts that hold widgets directly: for a nested layout widget() is null,
    // and the widgets inside it would be left behind.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of its layout the widget is still a child of the same parent, and deleteLater()
            // waits for the event loop. Without hiding it would stay painted among its
            // replacements until then.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller. Deleting it frees only the layout's wrapper,
        // not the widget.
        delete item;
    }
}

} // namespace

UninstallerDetail::UninstallerDetail(UninstallerScreenState& state, AppState* app, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , app_(app)
{
    setObjectName(QStringLiteral("uninstaller-detail"));
    // The column takes the width the list leaves; what it shows fits itself to that.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    states_ = new QStackedLayout(this);
    // The order matters: refresh() picks the pages by number, 0 for the hint and 1 for the detail.
    states_->addWidget(makeEmpty());
    states_->addWidget(makeDetail());
    // Has to come last, since refresh() uses widgets that makeDetail() and its helpers create.
    refresh();
}

// The stretches above and below keep the group in the middle of the column's height. Nothing here
// depends on the state, so no pointers to its parts are kept.
QWidget* UninstallerDetail::makeEmpty()
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("empty-detail"));
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(
        new OV3Icon3D(OV3::IconStyle::indigo, 54, QStringLiteral("app.badge.checkmark")), 0,
        Qt::AlignHCenter);
    auto* title = text(QStringLiteral("Wybierz aplikację"), OV3Fonts::system(18, QFont::ExtraBold),
        OV3::Palette::ink());
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* hint = text(QStringLiteral("Kliknij aplikację po lewej, aby zobaczyć dokładnie, co "
                                     "zostanie usunięte - sam program i wykryte pliki "
                                     "powiązane."),
        OV3Fonts::system(13), OV3::Palette::ink2());
    hint->setObjectName(QStringLiteral("empty-detail-hint"));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setMaximumWidth(380);
    auto* hintRow = new QHBoxLayout;
    hintRow->addStretch(1);
    // The large stretch lets the hint take nearly all the width until its maximum stops it, and
    // the side stretches share the rest. With 500 to fill, the hint gets 380 and each side about
    // 60; with 300 it takes almost everything and wraps.
    hintRow->addWidget(hint, 100);
    hintRow->addStretch(1);
    column->addLayout(hintRow);
    column->addStretch(1);
    return empty;
}

// Puts every block in the column, whatever the application; refresh() decides which of them are
// seen. The helpers return widgets without a parent, and adding them to the column gives them one.
QWidget* UninstallerDetail::makeDetail()
{
    auto* page = new ScreenPage;
    scroll_ = page->scrollArea();
    scroll_->setObjectName(QStringLiteral("detail-scroll"));
    QVBoxLayout* column = page->column();
    // Room on the right for the page's indicator, which lies over the column's edge.
    column->setContentsMargins(0, 0, OV3ScrollIndicator::width + 2, 12);
    column->setSpacing(18);
    column->addWidget(makeHead());
    column->addWidget(makeInfo());
    appleBanner_ = makeAppleBanner();
    column->addWidget(appleBanner_);
    heading_ = eyebrow(QStringLiteral("Podgląd plików"));
    heading_->setObjectName(QStringLiteral("detail-heading"));
    column->addWidget(heading_);
    bundleCard_ = makeBundleCard();
    column->addWidget(bundleCard_);
    loadingRow_ = makeLoadingRow();
    column->addWidget(loadingRow_);
    // The sections have a host of their own, so refresh() can hide them as a whole and
    // rebuildSections() can empty the layout without touching the neighbours.
    sections_ = new QWidget;
    sections_->setObjectName(QStringLiteral("leftover-sections"));
    sectionsHost_ = new QVBoxLayout(sections_);
    sectionsHost_->setContentsMargins(0, 0, 0, 0);
    sectionsHost_->setSpacing(18);
    column->addWidget(sections_);
    nothingFound_ = text(QStringLiteral("Nie znaleziono dodatkowych plików w dostępnych "
                                        "lokalizacjach. Do Kosza trafi sam program."),
        OV3Fonts::system(12.5), OV3::Palette::ink2());
    nothingFound_->setObjectName(QStringLiteral("nothing-found"));
    column->addWidget(nothingFound_);
    // Keeps the blocks at the top when they are shorter than the page.
    column->addStretch(1);
    return page;
}

QWidget* UninstallerDetail::makeHead()
{
    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("detail-head"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    headIcon_ = new OV3ObjectIcon(std::nullopt, QString(), 64, std::nullopt, OV3::IconStyle::blue);
    row->addWidget(headIcon_, 0, Qt::AlignVCenter);
    // The texts give way to a narrow column; the path and the name shorten themselves.
    auto* textsBox = new QWidget;
    textsBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* texts = new QVBoxLayout(textsBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    // This layout and the one for the figures are kept because setNarrow() moves the size label
    // between them.
    headTexts_ = texts;
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    headName_ = text(QString(), OV3Fonts::system(22, QFont::ExtraBold), OV3::Palette::ink());
    headName_->setObjectName(QStringLiteral("detail-name"));
    headName_->setMaxLines(1);
    headName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(headName_, 1);
    headBadge_ = new OV3Badge(QStringLiteral("Apple"), OV3BadgeKind::warn);
    headBadge_->setObjectName(QStringLiteral("detail-apple"));
    nameRow->addWidget(headBadge_, 0, Qt::AlignVCenter);
    texts->addLayout(nameRow);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(10);
    headFigures_ = figures;
    headVersion_ = text(QString(), OV3::Font2::rowDetail(), OV3::Palette::ink2());
    headVersion_->setObjectName(QStringLiteral("detail-version"));
    headVersion_->setMaxLines(1);
    headVersion_->setWholeTextTooltip(true);
    figures->addWidget(headVersion_);
    headSize_ = text(QString(), OV3Fonts::system(12.5, QFont::ExtraBold, true),
        OV3::a1(OV3::Theme::uninstaller));
    headSize_->setObjectName(QStringLiteral("detail-size"));
    headSize_->setMaxLines(1);
    // The size is never shortened: the version gives way to it.
    headSize_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    figures->addWidget(headSize_);
    // Holds the version and the size to the left. In the wide arrangement the row is version,
    // size, stretch, and setNarrow() counts on that when it puts the size back at index 1.
    figures->addStretch(1);
    texts->addLayout(figures);
    headPath_ = pathLine(OV3::Palette::ink3());
    headPath_->setObjectName(QStringLiteral("detail-path"));
    texts->addWidget(headPath_);
    row->addWidget(textsBox, 1);
    return head;
}

QWidget* UninstallerDetail::makeInfo()
{
    info_ = new OV3Disclosure(QStringLiteral("Co usuwa Zorbelin?"));
    info_->setObjectName(QStringLiteral("detail-info"));
    auto* sentence = text(QStringLiteral("Przenosimy program i wybrane pliki użytkownika do Kosza. "
                                         "Nie usuwamy współdzielonych danych ani usług "
                                         "systemowych. Jeśli producent dostarcza własny "
                                         "deinstalator - zwłaszcza dla antywirusa, VPN lub "
                                         "sterownika - użyj go do pełnego usunięcia programu."),
        OV3Fonts::system(12), OV3::Palette::ink2());
    sentence->setObjectName(QStringLiteral("detail-info-text"));
    info_->contentLayout()->addWidget(sentence);
    // app_ is a QPointer, so the check in the click covers an AppState destroyed since, as well as
    // one that was never given.
    accessButton_ = new OV3Button(QStringLiteral("Sprawdź dostęp do chronionych folderów…"),
        std::nullopt, OV3ButtonStyleKind::ghostSmall(), false, [this] {
            if (app_)
                app_->setActiveSheet(ActiveSheet::fdaWarning);
        });
    accessButton_->setObjectName(QStringLiteral("detail-access"));
    info_->contentLayout()->addWidget(accessButton_, 0, Qt::AlignLeft);
    return info_;
}

// The banner's words are fixed, so only the banner itself is kept, for refresh() to show in place
// of the heading, the bundle card and the leftovers.
QWidget* UninstallerDetail::makeAppleBanner()
{
    auto* banner = new OV3GlassCard(20);
    banner->setObjectName(QStringLiteral("apple-banner"));
    const QColor red = OV3::rgb(224, 49, 49);
    banner->setTint(OV3::withOpacity(red, 0.1));
    banner->setOutline(OV3::withOpacity(red, 0.3));
    auto* row = new QHBoxLayout;
    banner->contentLayout()->setContentsMargins(18, 14, 18, 14);
    banner->contentLayout()->addLayout(row);
    row->setSpacing(12);
    auto* mark = symbol(QStringLiteral("exclamationmark.octagon.fill"), 18, OV3::Palette::vBad());
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(text(QStringLiteral("Tego programu nie da się usunąć"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink()));
    texts->addWidget(text(QStringLiteral("To część systemu macOS. Apple nie pozwala jej usunąć, "
                                         "żeby Mac działał poprawnie."),
        OV3Fonts::system(13), OV3::Palette::ink2()));
    row->addLayout(texts, 1);
    return banner;
}

// Two lines stacked: the row with tick, icon, texts and size, and a second line that holds only
// spacing until setNarrow() moves the path and the size into it.
QWidget* UninstallerDetail::makeBundleCard()
{
    auto* card = new OV3GlassCard(20);
    card->setObjectName(QStringLiteral("bundle-card"));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* row = new QHBoxLayout;
    card->contentLayout()->setContentsMargins(18, 12, 18, 12);
    card->contentLayout()->addLayout(lines);
    lines->addLayout(row);
    row->setSpacing(12);
    // The tick looks up the selected application at each call instead of capturing one, because
    // the card is built once and serves every application shown later.
    bundleCheck_ = new OV3Check({ [this] {
                                     const InstalledAppPtr& shown = state_.selectedApp();
                                     return shown && state_.checkedApps().contains(shown->id);
                                 },
                                    [this](bool on) {
                                        // Held by value, so the pointer passed on stays the same
                                        // whatever setChecked() does to the state's selection.
                                        if (const InstalledAppPtr shown = state_.selectedApp())
                                            state_.setChecked(shown, on);
                                    } },
        QStringLiteral("Zaznacz aplikację do usunięcia"));
    bundleCheck_->setObjectName(QStringLiteral("bundle-check"));
    row->addWidget(bundleCheck_, 0, Qt::AlignVCenter);
    bundleIcon_
        = new OV3ObjectIcon(std::nullopt, QString(), 24, std::nullopt, OV3::IconStyle::blue);
    row->addWidget(bundleIcon_, 0, Qt::AlignVCenter);
    // The texts give way first in a narrow column; the tick and the size stay whole.
    auto* textsBox = new QWidget;
    textsBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* texts = new QVBoxLayout(textsBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(
        text(QStringLiteral("Aplikacja"), OV3::Font2::rowTitle(), OV3::Palette::ink()));
    bundlePath_ = pathLine(OV3::Palette::ink2());
    bundlePath_->setObjectName(QStringLiteral("bundle-path"));
    texts->addWidget(bundlePath_);
    bundleTexts_ = texts;
    bundleRow_ = row;
    row->addWidget(textsBox, 1);
    row->addSpacing(8);
    // A lasting holder for the size label. refreshHead() replaces the label inside it, while
    // setNarrow() moves the holder, so neither has to know of the other.
    bundleSize_ = new QWidget;
    bundleSizeHost_ = new QVBoxLayout(bundleSize_);
    bundleSizeHost_->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bundleSize_, 0, Qt::AlignVCenter);
    // In a narrow column the path and the size have this line, under the title, to the
    // card's edge.
    bundlePathLine_ = new QHBoxLayout;
    bundlePathLine_->setSpacing(0);
    // Indents the second line past the tick, to where the icon begins: a tick 20 wide and the
    // row's spacing of 12 give 32. The line's own spacing is 0, so that nothing is added to this.
    bundlePathLine_->addSpacing(bundleCheck_->sizeHint().width() + row->spacing());
    // The gap between path and size. It is item 1 while the line is otherwise empty; the path is
    // inserted before it and the size added after it.
    bundlePathLine_->addSpacing(8);
    lines->addLayout(bundlePathLine_);
    return card;
}

QWidget* UninstallerDetail::makeLoadingRow()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("leftovers-loading"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);
    loadingSpinner_ = new OV3Spinner(OV3::Palette::ink2(), 2);
    loadingSpinner_->setFixedSize(16, 16);
    layout->addWidget(loadingSpinner_, 0, Qt::AlignVCenter);
    layout->addWidget(text(QStringLiteral("Szukam plików powiązanych z aplikacją…"),
        OV3Fonts::system(12.5), OV3::Palette::ink2()));
    layout->addStretch(1);
    return row;
}

void UninstallerDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At 379 the column is narrow, at 380 it is wide.
    setNarrow(width() < wideWidth);
}

// The head's size, and the bundle's path and size, leave the lines they share with wider
// neighbours, so that nothing is broken or pushed past the column's edge.
void UninstallerDetail::setNarrow(bool narrow)
{
    // The moves below expect the widgets in the opposite arrangement, so they may run only on a
    // real change. narrow_ starts false because the make methods build the wide arrangement.
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
    if (narrow) {
        headFigures_->removeWidget(headSize_);
        // Looked up by the path's position, so the size lands between the figures and the path.
        headTexts_->insertWidget(headTexts_->indexOf(headPath_), headSize_);
        bundleTexts_->removeWidget(bundlePath_);
        bundleRow_->removeWidget(bundleSize_);
        // Index 1 is right after the indent; this pushes the gap to index 2, and the size then
        // follows it. Adding the widgets here also gives them the card as parent in place of the
        // box of texts.
        bundlePathLine_->insertWidget(1, bundlePath_, 1);
        bundlePathLine_->addWidget(bundleSize_, 0, Qt::AlignVCenter);
    } else {
        headTexts_->removeWidget(headSize_);
        headFigures_->insertWidget(1, headSize_);
        bundlePathLine_->removeWidget(bundlePath_);
        bundlePathLine_->removeWidget(bundleSize_);
        // Appending is enough to restore the built order: the path came last under the title, and
        // the size last in the row, after its gap.
        bundleTexts_->addWidget(bundlePath_);
        bundleRow_->addWidget(bundleSize_, 0, Qt::AlignVCenter);
    }
}

// Searches all levels below sections_, since the rows sit inside cards inside blocks. No separate
// list of rows is kept that a rebuild would have to bring up to date.
QList<LeftoverRow3*> UninstallerDetail::leftoverRows() const
{
    QList<LeftoverRow3*> rows;
    for (LeftoverRow3* row : sections_->findChildren<LeftoverRow3*>())
        if (!row->isHidden())
            rows << row;
    return rows;
}

// Sets what depends on the application alone. Whatever can change while the same application stays
// shown, such as its tick, belongs in refresh().
void UninstallerDetail::refreshHead(const InstalledApp& app)
{
    const QString path = displayPath(app);
    headIcon_->setPath(path);
    headIcon_->setName(app.name);
    headName_->setText(app.name);
    // Without a version the label is hidden and keeps the previous application's text unseen.
    headVersion_->setVisible(app.version.has_value());
    if (app.version)
        headVersion_->setText(QStringLiteral("Wersja ") + *app.version);
    headSize_->setText(OV3::Format::fileSize(app.size));
    headPath_->setText(path);
    headPath_->setToolTip(OV3DisplayName::toolTip(path));
    bundleIcon_->setPath(path);
    bundleIcon_->setName(app.name);
    bundlePath_->setText(path);
    bundlePath_->setToolTip(OV3DisplayName::toolTip(path));
    clearLater(bundleSizeHost_);
    bundleSizeHost_->addWidget(new OV3SizeLabel(OV3::Format::fileSize(app.size), std::nullopt));
}

// Can be called at any time and as often as wanted: each call derives what is visible from the
// state afresh, and the costly parts run only on a change.
void UninstallerDetail::refresh()
{
    const InstalledAppPtr& app = state_.selectedApp();
    states_->setCurrentIndex(app ? 1 : 0);
    if (!app) {
        // The detail page is out of sight now, so the rest is left as it was. shownApp_ is kept
        // too: selecting the same application again finds its head already filled.
        loadingSpinner_->setVisible(false);
        return;
    }
    if (app != shownApp_) {
        shownApp_ = app;
        refreshHead(*app);
    }
    headBadge_->setVisible(app->isAppleSystem);
    // Offered only outside the sandbox and while full disk access is lacking. Asked anew at each
    // refresh, so access granted meanwhile removes the button at the next one.
    accessButton_->setVisible(
        !PermissionsService::isSandboxed() && !PermissionsService::hasFullDiskAccess());
    const bool apple = app->isAppleSystem;
    appleBanner_->setVisible(apple);
    const bool checked = state_.checkedApps().contains(app->id);
    heading_->setText(
        (checked ? QStringLiteral("Wybrane do Kosza") : QStringLiteral("Podgląd plików"))
            .toUpper());
    heading_->setVisible(!apple);
    bundleCard_->setVisible(!apple);
    // The tick's value lives in the state and is read through the getter given in
    // makeBundleCard(), so a repaint is all it needs.
    bundleCheck_->update();
    // At most one of the loading row, the sections and the "nothing found" text shows. While
    // loading, only the row does, even if the list already has items; afterwards three leftovers
    // show the sections and none shows the text. For an Apple application all three stay hidden.
    const bool loading = !apple && state_.loadingLeftovers();
    loadingRow_->setVisible(loading);
    loadingSpinner_->setVisible(loading);
    const QList<AppLeftoverPtr>& leftovers = state_.leftovers();
    sections_->setVisible(!apple && !loading && !leftovers.isEmpty());
    nothingFound_->setVisible(!apple && !loading && leftovers.isEmpty());
    if (leftovers != shownLeftovers_)
        rebuildSections();
    // Rows that survived still have the earlier tick of the application, so they are told here.
    // Rows just rebuilt got the same value when made, and setting it again changes nothing for
    // them.
    for (LeftoverRow3* row : leftoverRows())
        row->setAppIsChecked(checked);
}

// Replaces all blocks, one for each group the state returns, each with a title and a card of rows.
// An empty list just leaves the host empty.
void UninstallerDetail::rebuildSections()
{
    // Recorded so that the next refresh() with an equal list leaves the rows alone.
    shownLeftovers_ = state_.leftovers();
    clearLater(sectionsHost_);
    const InstalledAppPtr& app = state_.selectedApp();
    const bool checked = app && state_.checkedApps().contains(app->id);
    for (const UninstallerScreenState::LeftoverSection& section : state_.groupedLeftovers()) {
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("leftover-section"));
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* heading = eyebrow(title(section.kind));
        heading->setObjectName(QStringLiteral("leftover-section-title"));
        column->addWidget(heading);
        auto* card = new OV3ListCard;
        // The row's third argument is true while another row follows: for three items true, true,
        // false. The tick's callback captures its own copy of the item, as it is called long after
        // this loop and its section are gone.
        for (qsizetype i = 0; i < section.items.size(); ++i)
            card->addRow(new LeftoverRow3(section.items[i], checked, i + 1 < section.items.size(),
                [this, item = section.items[i]](
                    bool on) { state_.setLeftoverSelected(item, on); }));
        column->addWidget(card);
        sectionsHost_->addWidget(block);
    }
}
