#pragma once

#include "Views3/Screens/Duplicates/DupScreenState.h"

#include "Views3/Screens/ListScreen.h"

class AppState;
class OV3Button;
class OV3FooterBar;
class OV3ScanProgress;
class OV3ScreenHead;
class OV3TextBlock;
class OV3Orb;
class QStackedLayout;
class QVBoxLayout;
class ScreenPage;
class SheetHost3;
struct ScreenContext;

// The duplicates screen: the introduction with its folder choice before the first scan;
// afterwards the header with its stop or rescan button, the scanning card, the controls and
// the list of groups, or the empty panel; the footer with the selection and the remove
// button, and the removal's confirmation. What it shows comes from its DupScreenState; its
// controls only call that state's actions.
class DupScreen3 : public ListScreen
{
    Q_OBJECT
public:
    // `sheets` shows the confirmation; without one the screen lays its own over itself.
    // `app` may be absent in tests: the access actions then do nothing.
    DupScreen3(DupScreenState::Services services, AppState* app, SheetHost3* sheets,
        QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    DupScreenState& state() const { return *state_; }

protected:
    void appeared() override;

private:
    QWidget* makeIntro();
    QWidget* makeResults();
    QWidget* makeFooter();
    void refresh();
    void rebuildIntroPlaces();
    void rebuildList();
    QWidget* groupRow(const DuplicateGroupPtr& group, bool showsDivider);
    void presentConfirmation();

    DupScreenState* state_;

    QStackedLayout* situations_ = nullptr;
    QWidget* intro_ = nullptr;
    ScreenPage* page_ = nullptr;

    QVBoxLayout* introPlaces_ = nullptr;
    OV3Button* introStart_ = nullptr;
    OV3Button* introLink_ = nullptr;
    QStringList listedFolders_;
    bool listedScanHome_ = true;
    bool introPlacesBuilt_ = false;

    OV3ScreenHead* head_ = nullptr;
    OV3Button* stopButton_ = nullptr;
    OV3Button* rescanButton_ = nullptr;
    QWidget* partialBanner_ = nullptr;
    OV3ScanProgress* scanning_ = nullptr;
    QWidget* controls_ = nullptr;
    QList<QWidget*> chips_;
    QVBoxLayout* listHost_ = nullptr;
    QWidget* noneInCategory_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    OV3Orb* emptyOrb_ = nullptr;
    OV3TextBlock* emptyTitle_ = nullptr;
    OV3TextBlock* emptyMessage_ = nullptr;
    QString emptyIcon_;

    QWidget* accessBanner_ = nullptr;
    QWidget* footer_ = nullptr;
    OV3TextBlock* footerHeadline_ = nullptr;
    OV3TextBlock* footerNote_ = nullptr;
    OV3Button* removeButton_ = nullptr;

    // What the list was last built from; it is built anew only when these change.
    QList<std::pair<DuplicateGroupPtr, qsizetype>> listed_;
    bool listBuilt_ = false;
};
