#pragma once

#include "Views3/Screens/Junk/JunkScreenState.h"
#include "Views3/Screens/ListScreen.h"
#include "Views3/SheetHost3.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <utility>

class AppState;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class SheetRequests;
struct ScreenContext;

class OV3ScanProgress;
class OV3ScreenHead;
class OV3TextBlock;

// The junk-cleaning screen: the headline and its two buttons, the scanning card, what the
// scan covers, the access banner, the running clean, the list of junk and the Trash folders,
// and the footer that moves the selection to the Trash. Everything it shows comes from its
// JunkScreenState; its controls only call that state's actions.
class JunkScreen3 : public ListScreen
{
    Q_OBJECT
public:
    // `sheets` shows the dialogs and file lists; without one the screen lays its own over
    // itself. `app` may be absent in tests: no access banner action, no access hook.
    JunkScreen3(JunkScreenState::Services services, AppState* app, SheetHost3* sheets,
        QWidget* parent = nullptr);
    ~JunkScreen3() override;

    // The screen as the catalogue makes it: the application's journal, the context's log,
    // toasts and sheets.
    static QWidget* make(const ScreenContext& context, QWidget* parent);

    JunkScreenState& state() const { return *state_; }

protected:
    void appeared() override;

private:
    QWidget* makeHero();
    QWidget* makeScope();
    QWidget* makeFooter();
    void refresh();
    void rebuildList();
    QWidget* categoryRow(const JunkDisplayRow& row, bool showsDivider);
    QWidget* emptyTrashCard(const QList<JunkDisplayRow>& rows);
    QWidget* emptyTrashRow(const JunkDisplayRow& row, bool showsDivider);
    void presentSheets();

    JunkScreenState* state_;

    OV3ScreenHead* head_ = nullptr;
    QAbstractButton* fileListButton_ = nullptr;
    QAbstractButton* rescanButton_ = nullptr;
    OV3ScanProgress* scanning_ = nullptr;
    QWidget* scanningSlot_ = nullptr;
    // The card tells its metric chips apart by identifier: one chip, updated in place.
    QUuid scanMetricId_ = QUuid::createUuid();
    OV3TextBlock* unreadableLine_ = nullptr;
    QWidget* partialNote_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* cleaningBox_ = nullptr;
    OV3TextBlock* cleaningLabel_ = nullptr;
    OV3TextBlock* cleaningCount_ = nullptr;
    class QProgressBar* cleaningBar_ = nullptr;
    QVBoxLayout* listHost_ = nullptr;
    OV3TextBlock* footerHeadline_ = nullptr;
    OV3TextBlock* footerNote_ = nullptr;
    QAbstractButton* selectSafeButton_ = nullptr;
    QAbstractButton* deselectButton_ = nullptr;
    QAbstractButton* moveToTrashButton_ = nullptr;
    QList<std::pair<QAbstractButton*, JunkDisplayRow>> trashButtons_;

    // What the list was last built from; it is built anew only when these change.
    QList<JunkDisplayRow> listedRows_;
    bool listedNothingFound_ = false;
    bool listedAccessLimited_ = false;
    bool listBuilt_ = false;
    // The main window's host outlives this screen: its requests go with the screen.
    std::unique_ptr<SheetRequests> sheetRequests_;
};
