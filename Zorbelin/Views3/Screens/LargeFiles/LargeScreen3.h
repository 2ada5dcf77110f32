#pragma once

#include "Views3/Screens/LargeFiles/LargeScreenState.h"

#include "Views3/Screens/ListScreen.h"

class AppState;
class LargeFileRow3;
class OV3Button;
class OV3InfoBox;
class OV3ScanProgress;
class OV3ScreenHead;
class OV3StorageBar;
class OV3TextBlock;
class QStackedLayout;
class QVBoxLayout;
class ScreenPage;
class SheetHost3;
struct ScreenContext;

// The large-files screen: the introduction with the start-up disk before the first scan;
// afterwards the header with its stop or rescan and folder buttons, the access hint, the
// filter chips, the incomplete-result notice, the scanning card, and the list with its
// selection bar, the empty card or the filter notice; the footer with the selection and the
// move button, and the confirmation. What it shows comes from its LargeScreenState; its
// controls only call that state's actions.
class LargeScreen3 : public ListScreen
{
    Q_OBJECT
public:
    // `sheets` shows the confirmation; without one the screen lays its own over itself.
    // `app` may be absent in tests: the access actions then do nothing.
    LargeScreen3(LargeScreenState::Services services, AppState* app, SheetHost3* sheets,
        QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    LargeScreenState& state() const { return *state_; }

protected:
    void appeared() override;

private:
    QWidget* makeIntro();
    QWidget* makeDiskCard();
    QWidget* makeResults();
    QWidget* makeFooter();
    void refresh();
    void rebuildList();
    void presentConfirmation();

    LargeScreenState* state_;

    QStackedLayout* situations_ = nullptr;
    ScreenPage* page_ = nullptr;
    OV3TextBlock* diskWaiting_ = nullptr;
    QWidget* diskFigures_ = nullptr;
    OV3StorageBar* diskBar_ = nullptr;
    OV3TextBlock* diskUsed_ = nullptr;
    OV3TextBlock* diskFree_ = nullptr;

    OV3ScreenHead* head_ = nullptr;
    QWidget* stopButton_ = nullptr;
    QWidget* idleButtons_ = nullptr;
    OV3Button* otherFolder_ = nullptr;
    OV3Button* wholeHome_ = nullptr;
    QWidget* accessBanner_ = nullptr;
    QList<QWidget*> chips_;
    QWidget* partialNotice_ = nullptr;
    OV3ScanProgress* scanning_ = nullptr;
    QWidget* listRegion_ = nullptr;
    OV3Button* selectAll_ = nullptr;
    OV3Button* unselectAll_ = nullptr;
    OV3TextBlock* listCount_ = nullptr;
    QVBoxLayout* listHost_ = nullptr;
    OV3InfoBox* emptyCard_ = nullptr;
    OV3InfoBox* filterNotice_ = nullptr;
    LargeScreenState::Card shownEmptyCard_;

    QWidget* footer_ = nullptr;
    OV3TextBlock* footerHeadline_ = nullptr;
    OV3TextBlock* footerNote_ = nullptr;
    OV3Button* removeButton_ = nullptr;

    // What the list was last built from; it is built anew only when these change.
    QList<std::shared_ptr<LargeFile>> listed_;
    qint64 listedLargest_ = -1;
    bool listBuilt_ = false;
};
