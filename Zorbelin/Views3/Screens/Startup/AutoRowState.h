#pragma once

#include "Models/StartupItem.h"
#include "Models/StartupToggleResult.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;

// One row of the startup-items screen without its widgets: the item, whether a switch of
// it is under way, and the notice under the row. The switch itself keeps no state: it shows
// the item's `enabled` and reads it again whenever the item announces a change.
//
// Main thread. A switch runs to its end when the row is gone: launchd is changed and the
// log line written; only this object's fields are dropped.
class AutoRowState : public QObject
{
    Q_OBJECT
public:
    using Toggle = std::function<QFuture<StartupToggleResult>(const StartupItem&, bool enable)>;

    struct Services {
        Toggle toggle;
        AppLogger* logger = nullptr;
    };

    AutoRowState(std::shared_ptr<StartupItem> item, bool showsDivider,
        std::function<void()> onStateChanged, Services services, QObject* parent = nullptr);

    StartupItem& item() const { return *item_; }
    const std::shared_ptr<StartupItem>& sharedItem() const { return item_; }
    bool showsDivider() const { return showsDivider_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }

    // The row's own divider gives way to the line below an open notice.
    bool rowDividerShown() const { return showsDivider_ && !errorMessage_; }
    bool noticeDividerShown() const { return showsDivider_ && errorMessage_.has_value(); }

    // Asks for the item to be switched to `enable`; the notice closes.
    void toggle(bool enable);
    // "Zamknij" under the notice.
    void dismissNotice();

Q_SIGNALS:
    void changed();

private:
    void finish(const StartupToggleResult& result, bool enable);

    static std::optional<QString> noticeFor(StartupToggleResult::Kind kind, bool enable);

    std::shared_ptr<StartupItem> item_;
    bool showsDivider_;
    std::function<void()> onStateChanged_;
    Services services_;
    bool busy_ = false;
    std::optional<QString> errorMessage_;
};
