#pragma once

#include "Views3/Screens/Space/SpaceScreenModel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class AppState;
class FileNode;
class FileTree;
class OV3Button;
class OV3ScreenHead;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class ScreenPage;
class SpaceBreadcrumbRow;
class SpaceFolderList;
class SpaceSearchBar;
class SpaceUsageCard;
struct ScreenContext;

// The space-map screen: the header with its actions, the two scope cards before the first
// scan, and afterwards the usage card, the path, the search and the folder list of the one
// scan state of the process. Made anew each time the screen is shown.
class SpaceScreen3 : public QWidget
{
    Q_OBJECT
public:
    // While a scan runs, redraws wait this long for more changes.
    static constexpr int scanningRedrawMs = 100;

    explicit SpaceScreen3(AppState& app, QWidget* parent = nullptr,
        SpaceScreenModel::Services services = SpaceScreenModel::Services::defaults());
    ~SpaceScreen3() override;

    // The screen as the catalogue makes it, over the context's application state.
    static QWidget* make(const ScreenContext& context, QWidget* parent);

    SpaceScreenModel& model() const { return *model_; }
    bool showsIntro() const;
    OV3ScreenHead* heading() const { return head_; }
    QWidget* headerActions() const { return actions_; }
    QWidget* intro() const { return intro_; }
    QWidget* banner() const { return banner_; }
    SpaceUsageCard* usageCard() const { return usage_; }
    SpaceBreadcrumbRow* breadcrumb() const { return breadcrumb_; }
    SpaceSearchBar* searchBar() const { return search_; }
    SpaceFolderList* folderList() const { return list_; }
    QScrollArea* scrollArea() const;

    // Redraws from the current state now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeIntro();
    QWidget* makeResults();
    void makeActions();
    void showActions();
    void scheduleRefresh();
    void followTree();
    // A folder opened from further down the list would otherwise open at the old scroll
    // position, its path cut off under the header's actions.
    void showPathOfNewFolder();

    std::unique_ptr<SpaceScreenModel> model_;
    bool appeared_ = false;
    QTimer redraw_;
    QPointer<FileTree> watchedTree_;
    QMetaObject::Connection treeConnection_;
    // The folder the list showed at the last redraw; weak, as a new scan frees it.
    std::weak_ptr<FileNode> shownFolder_;
    OV3ScreenHead* head_ = nullptr;
    QHBoxLayout* actionsRow_ = nullptr;
    QWidget* actions_ = nullptr;
    OV3Button* stopButton_ = nullptr;
    OV3Button* wholeDiskButton_ = nullptr;
    OV3Button* rescanButton_ = nullptr;
    OV3Button* otherFolderButton_ = nullptr;
    OV3Button* reportButton_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* intro_ = nullptr;
    ScreenPage* page_ = nullptr;
    QWidget* banner_ = nullptr;
    SpaceUsageCard* usage_ = nullptr;
    SpaceBreadcrumbRow* breadcrumb_ = nullptr;
    SpaceSearchBar* search_ = nullptr;
    SpaceFolderList* list_ = nullptr;
};
