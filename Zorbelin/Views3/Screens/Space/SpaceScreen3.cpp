/*
 * Shows the scan state as one of two stacked pages, the intro without a tree and the results with
 * one, under a header whose buttons follow the scan. Changes from the model, the scan state, the
 * file tree and the disk access setting go through scheduleRefresh(), which folds bursts of them
 * into one refresh(). refresh() then reads everything anew from the model and passes the redraw on
 * to the child widgets. User actions take the other direction: the buttons call the model, whose
 * changes come back as signals.
 */
#include "Views3/Screens/Space/SpaceScreen3.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Surfaces/OV3HeadRowLayout.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/ActiveSheet.h"
#include "Models/FileNode.h"
#include "Models/FileTree.h"
#include "Models/ScanState.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/Space/SpaceBreadcrumbRow.h"
#include "Views3/Screens/Space/SpaceFolderList.h"
#include "Views3/Screens/Space/SpaceScopeCard.h"
#include "Views3/Screens/Space/SpaceSearchBar.h"
#include "Views3/Screens/Space/SpaceUsageCard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{

const QString kNote = QStringLiteral("Niczego nie usuwamy bez Twojej wiedzy. Znika tylko to, co "
                                     "sam zaznaczysz, i zawsze przez Kosz.");

QWidget* note(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new OV3TextBlock(kNote, OV3Fonts::system(13), OV3::Palette::ink2(), holder));
    return holder;
}

OV3Button* actionButton(const QString& title, const QString& symbol, OV3ButtonStyleKind kind,
    std::function<void()> action, QWidget* parent)
{
    return new OV3Button(title, symbol, kind, false, std::move(action), parent);
}

// Content at most 1400 wide, kept at the leading edge.
QWidget* bounded(QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    content->setMaximumWidth(1400);
    row->addWidget(content, 1);
    // The content has the one stretch factor, so it takes the width up to its maximum and this
    // spacer gets the rest: 200 in a holder 1600 wide, nothing in one of 1000.
    row->addStretch(0);
    return holder;
}

} // namespace

SpaceScreen3::SpaceScreen3(AppState& app, QWidget* parent, SpaceScreenModel::Services services)
    : QWidget(parent)
    , model_(std::make_unique<SpaceScreenModel>(app, std::move(services)))
{
    setObjectName(QStringLiteral("screen-space"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    pages_ = new QStackedWidget(this);
    // The order counts: refresh() picks the pages by index, 0 for the intro and 1 for the results.
    pages_->addWidget(makeIntro());
    pages_->addWidget(makeResults());
    column->addWidget(pages_, 1);

    // One single-shot timer stands for the next redraw, so its being active means that a redraw is
    // already due.
    redraw_.setSingleShot(true);
    connect(&redraw_, &QTimer::timeout, this, &SpaceScreen3::refresh);
    connect(model_.get(), &SpaceScreenModel::changed, this, &SpaceScreen3::scheduleRefresh);
    connect(&app.spaceScan().state(), &ScanState::changed, this, &SpaceScreen3::scheduleRefresh);
    connect(&app, &AppState::fullDiskAccessChanged, this, &SpaceScreen3::scheduleRefresh);
    // The scan state belongs to the application and may already hold a tree or a running scan, so
    // the first drawing does not wait for a signal.
    refresh();
}

SpaceScreen3::~SpaceScreen3() = default;

QWidget* SpaceScreen3::make(const ScreenContext& context, QWidget* parent)
{
    // No services are passed, so the model gets Services::defaults().
    return new SpaceScreen3(context.app, parent);
}

QWidget* SpaceScreen3::makeHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("space-header"));
    head_ = new OV3ScreenHead(QStringLiteral("Analiza"),
        QStringLiteral("Co zajmuje miejsce na Macu?"),
        QStringLiteral("Twoje foldery od największego do najmniejszego, pod nazwami "
                       "z systemu. Wejdź do środka, żeby zobaczyć, co zajmuje "
                       "miejsce."),
        false, header);
    actions_ = new QWidget(header);
    actions_->setObjectName(QStringLiteral("space-header-actions"));
    actionsRow_ = new QHBoxLayout(actions_);
    actionsRow_->setContentsMargins(0, 0, 0, 0);
    actionsRow_->setSpacing(10);
    auto* row = new OV3HeadRowLayout(head_, actions_, { 16, 24, 10 }, header);
    row->setContentsMargins(44, 0, 44, 0);
    // The title keeps its one line beside the actions; narrower, the actions go under it.
    row->setHeadNeed(head_->titleText()->sizeHint().width());
    // Needs actions_ and actionsRow_, made above: the buttons are children of the one and items of
    // the other.
    makeActions();
    return header;
}

QWidget* SpaceScreen3::makeIntro()
{
    intro_ = new QWidget(this);
    intro_->setObjectName(QStringLiteral("space-intro"));
    auto* column = new QVBoxLayout(intro_);
    column->setContentsMargins(44, 8, 44, 0);
    column->setSpacing(16);
    auto* cards = new QWidget(intro_);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Both cards are added with a stretch of 1, so they share the row's width evenly.
    row->addWidget(
        new SpaceScopeCard(
            OV3::OrbStyle::cyan, QStringLiteral("folder"), QStringLiteral("Wybrany folder"),
            QStringLiteral("Na przykład Pobrane, Dokumenty albo folder ze zdjęciami. Szybko i bez "
                           "dodatkowych zgód."),
            QStringLiteral("Wybierz folder i sprawdź…"), [this] { model_->chooseFolderInline(); },
            cards),
        1);
    row->addWidget(
        new SpaceScopeCard(
            OV3::OrbStyle::brand, QStringLiteral("internaldrive"), QStringLiteral("Cały dysk"),
            QStringLiteral(
                "Które foldery zajmują najwięcej miejsca na Macu. Trwa dłużej, chronione "
                "foldery mogą poprosić o dostęp."),
            QStringLiteral("Sprawdź cały dysk"), [this] { model_->scanWholeDisk(); }, cards),
        1);
    column->addWidget(bounded(cards, intro_));
    column->addWidget(bounded(note(intro_), intro_));
    column->addStretch(1);
    return intro_;
}

QWidget* SpaceScreen3::makeResults()
{
    page_ = new ScreenPage(this);
    page_->scrollArea()->setObjectName(QStringLiteral("space-results"));
    QWidget* content = page_->content();
    auto* results = new QWidget(content);
    auto* stack = new QVBoxLayout(results);
    stack->setContentsMargins(44, 8, 44, 22);
    stack->setSpacing(14);
    banner_ = new FDABanner(
        QStringLiteral(
            "Nie wszystkie foldery zostały sprawdzone. Kliknij „Odblokuj pełny dostęp”, w oknie, "
            "które się otworzy, przełącz Zorbelin i wróć tutaj. Resztę sprawdzimy sami."),
        [this] { model_->app().setActiveSheet(ActiveSheet::fdaWarning); });
    banner_->setObjectName(QStringLiteral("space-access-banner"));
    // The banner goes through the page, not straight into the stack, because refresh() shows and
    // hides it with the page's setBannerShown().
    page_->placeBanner(banner_, stack);
    usage_ = new SpaceUsageCard(*model_, results);
    stack->addWidget(usage_);
    breadcrumb_ = new SpaceBreadcrumbRow(*model_, results);
    stack->addWidget(breadcrumb_);
    search_ = new SpaceSearchBar(*model_, results);
    stack->addWidget(search_);
    list_ = new SpaceFolderList(*model_, results);
    stack->addWidget(list_);
    stack->addWidget(note(results));
    page_->column()->addWidget(bounded(results, content));
    page_->column()->addStretch(1);
    return page_;
}

QScrollArea* SpaceScreen3::scrollArea() const
{
    return page_->scrollArea();
}

// Tells which page the last redraw chose. Between a change of the scan state and the redraw it
// causes, the answer is still the old page.
bool SpaceScreen3::showsIntro() const
{
    return pages_->currentWidget() == intro_;
}

// A widget gets a show event again each time it is hidden and shown. The flag passes on the first
// one, so coming back to the same instance does not ask the model for another scan.
void SpaceScreen3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!appeared_) {
        appeared_ = true;
        model_->appeared();
    }
}

void SpaceScreen3::scheduleRefresh()
{
    // The redraw already due will read the newest state anyway. Restarting the timer instead would
    // put the redraw off for as long as changes kept arriving less than 100 ms apart.
    if (redraw_.isActive())
        return;
    // A delay of 0 still waits for the event loop, so several signals sent in a row by one action
    // end in one redraw. During a scan the delay caps redraws from this path at about ten a
    // second.
    redraw_.start(model_->scanState().isScanning() ? scanningRedrawMs : 0);
}

// Keeps the change connection on the tree now in the scan state. It runs at each refresh(), since
// a new scan may bring another tree or leave none for the moment.
void SpaceScreen3::followTree()
{
    const auto& root = model_->scanState().rootNode();
    FileTree* tree = root ? &root->tree() : nullptr;
    // watchedTree_ is a QPointer and turns null when its tree is destroyed, so a new tree that
    // happens to get the same address is still taken as new.
    if (tree == watchedTree_)
        return;
    // Without this, an old tree that something still holds would go on causing redraws here.
    disconnect(treeConnection_);
    watchedTree_ = tree;
    if (tree)
        treeConnection_ = connect(tree, &FileTree::changed, this, &SpaceScreen3::scheduleRefresh);
}

void SpaceScreen3::makeActions()
{
    // Made once with the header, before the page below it, so that Tab reads them first; each
    // state of the scan only shows the ones it offers.
    auto add = [this](const QString& name, const QString& title, const QString& symbol,
                   OV3ButtonStyleKind kind, std::function<void()> action) {
        // actions_ is the parent of the buttons, which is what lets showActions() tell by
        // isAncestorOf() whether the focus is on one of them.
        auto* button = actionButton(title, symbol, kind, std::move(action), actions_);
        button->setObjectName(name);
        button->hide();
        actionsRow_->addWidget(button);
        return button;
    };
    stopButton_ = add(QStringLiteral("space-stop"), QStringLiteral("Zatrzymaj"),
        QStringLiteral("stop.fill"), OV3ButtonStyleKind::ghost(), [this] { model_->cancelScan(); });
    wholeDiskButton_ = add(QStringLiteral("space-whole-disk"), QStringLiteral("Sprawdź cały dysk"),
        QStringLiteral("internaldrive"), OV3ButtonStyleKind::primary(OV3::Theme::space),
        [this] { model_->scanWholeDisk(); });
    // After a whole-disk scan the offer to check the whole disk goes, and this brings the
    // figures up to date again.
    rescanButton_ = add(QStringLiteral("space-rescan"), QStringLiteral("Skanuj ponownie"),
        QStringLiteral("arrow.clockwise"), OV3ButtonStyleKind::ghost(),
        [this] { model_->scanWholeDisk(); });
    otherFolderButton_ = add(QStringLiteral("space-other-folder"), QStringLiteral("Inny folder…"),
        QStringLiteral("folder"), OV3ButtonStyleKind::ghost(),
        [this] { model_->chooseFolderInline(); });
    reportButton_ = add(QStringLiteral("space-report"), QStringLiteral("Zapisz raport"),
        QStringLiteral("square.and.arrow.up"), OV3ButtonStyleKind::ghost(),
        [this] { model_->exportReport(); });
    ovInstantTooltip(reportButton_, QStringLiteral("Raport o zajętości dysku"),
        QStringLiteral("Zapisuje na Biurku stronę z mapą folderów: prostokąty pokazują rozmiar, "
                       "można wchodzić do środka. Otworzy się w przeglądarce."),
        320);
}

// Shows the buttons that fit the scan: stop while it runs, and the other ones once there is a tree
// to act on. With neither a scan nor a tree no button is shown, as the intro cards offer the
// choices.
void SpaceScreen3::showActions()
{
    const ScanState& state = model_->scanState();
    const bool scanning = state.isScanning();
    // A stopped scan that left a tree counts as scanned too, so its partial result can be reported
    // or replaced.
    const bool scanned = !scanning && state.rootNode();
    // Read before the visibility changes below, because hiding the focused button moves the focus
    // and the answer would be lost.
    QWidget* const focused = QApplication::focusWidget();
    const bool onAnAction = focused && actions_->isAncestorOf(focused);
    stopButton_->setVisible(scanning);
    // This one and the rescan button exclude each other; both start a whole-disk scan.
    wholeDiskButton_->setVisible(scanned && !model_->lastScanWasWholeDisk());
    rescanButton_->setVisible(scanned && model_->lastScanWasWholeDisk());
    otherFolderButton_->setVisible(scanned);
    reportButton_->setVisible(scanned);
    // An action that goes while the keyboard is on it would pass the focus on forward, past
    // the actions that came before it, into the page: the first action shown takes it.
    if (!onAnAction || focused->isVisible())
        return;
    // The list is in header order. If Zatrzymaj is pressed from the keyboard during a folder scan
    // and a tree is left, stopButton_ goes and wholeDiskButton_ takes the focus.
    for (OV3Button* action :
        { stopButton_, wholeDiskButton_, rescanButton_, otherFolderButton_, reportButton_ }) {
        if (action->isVisible()) {
            action->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void SpaceScreen3::refresh()
{
    // This call draws the newest state, so a redraw still pending has nothing left to do.
    redraw_.stop();
    // The tree and the actions come before the early return below, as both must also follow a
    // state without a tree: the old connection is dropped and the scan buttons are set.
    followTree();
    showActions();
    const bool hasTree = bool(model_->scanState().rootNode());
    pages_->setCurrentIndex(hasTree ? 1 : 0);
    if (!hasTree)
        return;
    // From here on a root node exists, which showPathOfNewFolder() relies on. That call comes
    // last, since it measures the layout the other widgets have just changed.
    page_->setBannerShown(model_->needsAccessBanner());
    usage_->refresh();
    breadcrumb_->refresh();
    search_->refresh();
    list_->refresh();
    showPathOfNewFolder();
}

void SpaceScreen3::showPathOfNewFolder()
{
    const ScanState& state = model_->scanState();
    std::shared_ptr<FileNode> folder
        = state.selectedFolder() ? state.selectedFolder() : state.rootNode();
    // A freed folder locks to null and so differs from the current one; the first folder of a new
    // scan is then treated as newly opened.
    if (folder == shownFolder_.lock())
        return;
    // Remembered so that later redraws of the same folder, such as those of a running scan, leave
    // the user's scroll position alone.
    shownFolder_ = folder;
    // The path's place depends on the banner and the card above it, which this redraw may
    // have changed: it is measured once they are laid out. Nothing scrolls while the path and
    // the gap above it are in view already.
    page_->content()->layout()->activate();
    // 14 is the spacing set on the results stack in makeResults(); change the two together.
    scrollArea()->ensureWidgetVisible(breadcrumb_, 0, 14);
}
