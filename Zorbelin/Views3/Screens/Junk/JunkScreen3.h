#pragma once

#include "Views3/Screens/Junk/JunkScreenState.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <utility>

class AppState;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SheetHost3;

namespace JunkStandIn
{
class ScanProgress;
class ScreenHead;
} // namespace JunkStandIn

// The junk-cleaning screen: the headline and its two buttons, the scanning card, what the
// scan covers, the access banner, the running clean, the list of junk and the Trash folders,
// and the footer that moves the selection to the Trash. Everything it shows comes from its
// JunkScreenState; its controls only call that state's actions.
class JunkScreen3 : public QWidget
{
    Q_OBJECT
public:
    // `sheets` shows the dialogs and file lists; without one the screen lays its own over
    // itself. `app` may be absent in tests: no access banner action, no access hook.
    JunkScreen3(JunkScreenState::Services services, AppState* app, SheetHost3* sheets,
        QWidget* parent = nullptr);
    ~JunkScreen3() override;

    // The screen as the main window makes it, with the application's journal and log.
    static JunkScreen3* make(AppState& app, QWidget* parent);

    JunkScreenState& state() const { return *state_; }
    SheetHost3* sheets() const { return sheets_; }

protected:
    void showEvent(QShowEvent* event) override;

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
    bool accessLimited() const;

    JunkScreenState* state_;
    QPointer<AppState> app_;
    QPointer<SheetHost3> sheets_;
    bool appeared_ = false;

    JunkStandIn::ScreenHead* head_ = nullptr;
    QAbstractButton* fileListButton_ = nullptr;
    QAbstractButton* rescanButton_ = nullptr;
    JunkStandIn::ScanProgress* scanning_ = nullptr;
    QLabel* unreadableLine_ = nullptr;
    QLabel* partialNote_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* cleaningBox_ = nullptr;
    QLabel* cleaningLabel_ = nullptr;
    QLabel* cleaningCount_ = nullptr;
    class QProgressBar* cleaningBar_ = nullptr;
    QVBoxLayout* listHost_ = nullptr;
    QLabel* footerHeadline_ = nullptr;
    QLabel* footerNote_ = nullptr;
    QAbstractButton* selectSafeButton_ = nullptr;
    QAbstractButton* deselectButton_ = nullptr;
    QAbstractButton* moveToTrashButton_ = nullptr;
    QList<std::pair<QAbstractButton*, JunkDisplayRow>> trashButtons_;

    // What the list was last built from; it is built anew only when these change.
    QList<JunkDisplayRow> listedRows_;
    bool listedNothingFound_ = false;
    bool listedAccessLimited_ = false;
    bool listBuilt_ = false;
    QSet<QString> requestedSheets_;
};
