#pragma once

#include "Views3/Components/ConfirmationSlot.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class FDABanner;
class ScreenPage;
class SheetHost3;

// What the list screens share around their own content: the application and the sheet host
// they were given, the first showing that starts their state, the disk-access gate's cards and
// the confirmation of a removal. Each screen keeps its own state, widgets and texts.
class ListScreen : public QWidget
{
    Q_OBJECT
public:
    ~ListScreen() override;

    SheetHost3* sheets() const { return sheets_; }

    // The gate as these screens see it: outside the sandbox, without full disk access.
    static bool accessLimited();

protected:
    // `app` may be absent in tests: the access actions then do nothing. `confirmationSlot`
    // names the removal's confirmation in the host, for screens that ask for one.
    ListScreen(AppState* app, SheetHost3* sheets, std::optional<QString> confirmationSlot,
        QWidget* parent);

    // Once, the first time the screen is shown.
    virtual void appeared() = 0;
    void showEvent(QShowEvent* event) override;

    // After the screen's own widgets: without the window's host, the screen lays its own over
    // itself, above everything it holds.
    void hostSheets();
    // Fills the screen with a scrolling page whose column keeps the list screens' margins
    // (44 pt at the sides, 24 below); `scrollName` names its scroll area.
    ScreenPage* fillWithPage(const QString& scrollName);

    // The gate's card; its button asks the application for the access warning.
    FDABanner* accessBanner(const QString& message);
    // The card the duplicates and large-files screens show for what access would add.
    FDABanner* documentsAccessBanner();
    // The card those screens show when some folders could not be read.
    FDABanner* partialResultBanner();
    void askForAccess();
    // Told whether the application has full disk access each time that changes.
    void followAccess(std::function<void(bool)> onChange);

    // Follows the screen's confirmation flag `shown`: the dialog asks with the copy of the
    // moment it is made, and its answers reach the screen only while the screen lives.
    template <typename Screen>
    void followConfirmation(Screen* screen, bool shown,
        std::function<OVConfirmCopy::Copy(Screen&)> copy, std::function<void(Screen&)> onConfirm,
        std::function<void(Screen&)> onClose)
    {
        QPointer<Screen> self(screen);
        confirmation_->follow(
            sheets_.data(), shown,
            [self, copy]() -> std::optional<OVConfirmCopy::Copy> {
                if (!self)
                    return std::nullopt;
                return copy(*self);
            },
            [self, onConfirm] {
                if (self)
                    onConfirm(*self);
            },
            [self, onClose] {
                if (self)
                    onClose(*self);
            });
    }
    // The same for a state that removes its selection after `confirmDelete`.
    template <typename Screen>
    void followRemovalConfirmation(Screen* screen, std::function<OVConfirmCopy::Copy(Screen&)> copy)
    {
        followConfirmation<Screen>(
            screen, screen->state().confirmDelete(), std::move(copy),
            [](Screen& s) { s.state().deleteSelected(); },
            [](Screen& s) { s.state().setConfirmDelete(false); });
    }

    QPointer<AppState> app_;
    QPointer<SheetHost3> sheets_;

private:
    std::optional<ConfirmationSlot> confirmation_;
    bool appeared_ = false;
};
