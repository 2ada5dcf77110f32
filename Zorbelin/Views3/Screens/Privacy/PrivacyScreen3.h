#pragma once

#include "Views3/Screens/ListScreen.h"
#include "Views3/Screens/Privacy/PrivacyScreenState.h"

#include <memory>

class AppState;
class OV3ScreenHead;
class OV3TextBlock;
class QAbstractButton;
class QVBoxLayout;
class ScreenPage;
class SheetHost3;
class SheetRequests;
struct ScreenContext;

// The privacy screen: the header with its rescan button, the access banner, the scanning
// card, the Wi-Fi and Bluetooth cards, the ordinary and the danger sources, the old
// downloads' link, the empty state and the footer that cleans the selection. Everything it
// shows comes from its PrivacyScreenState, made with the screen and gone with it.
class PrivacyScreen3 : public ListScreen
{
    Q_OBJECT
public:
    // `sheets` shows the sheet and dialogs; without one the screen lays its own over itself.
    // `app` may be absent in tests: no banner action, no access hook, no link.
    PrivacyScreen3(PrivacyScreenState::Services services, AppState* app, SheetHost3* sheets,
        QWidget* parent = nullptr);
    ~PrivacyScreen3() override;

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    PrivacyScreenState& state() const { return *state_; }

protected:
    void appeared() override;

private:
    enum class Content { none, scanning, lists, empty, emptyBesideDownloads };

    QWidget* makeHead();
    QWidget* makeFooter();
    void refresh();
    void rebuildContent();
    void rebuildCards();
    void orderTabs();
    QWidget* safeCard();
    QWidget* dangerCard();
    QWidget* downloadsRow();
    QWidget* emptyState();
    void presentSheets();

    PrivacyScreenState* state_;

    ScreenPage* page_ = nullptr;
    OV3ScreenHead* head_ = nullptr;
    QAbstractButton* rescan_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QVBoxLayout* cards_ = nullptr;
    QWidget* footer_ = nullptr;
    OV3TextBlock* footerLine_ = nullptr;
    QAbstractButton* cleanButton_ = nullptr;
    Content shown_ = Content::none;
    std::unique_ptr<SheetRequests> sheetRequests_;
};
