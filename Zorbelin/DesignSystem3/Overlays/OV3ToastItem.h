#pragma once

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// One notice of the toast queue. Items are equal when their ids are: an action cannot be
// compared, and the same text shown twice is two toasts.
struct OV3ToastItem {
    // A failure's card carries a failure symbol, never the check of a success.
    enum class Outcome { success, failure };

    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    std::optional<QString> actionTitle;
    std::function<void()> action;
    Outcome outcome = Outcome::success;
    // Where the notice belongs (the screen shown when it was made); empty: the centre's
    // place at the moment it is shown.
    QString place;
    // The application's own notice (an offer to report an error, access granted): it belongs
    // to no screen, so it waits in the queue, and stays on screen, whatever screen is shown.
    bool application = false;

    OV3ToastItem(QString title, QString message, std::optional<QString> actionTitle = std::nullopt,
        std::function<void()> action = {})
        : title(std::move(title))
        , message(std::move(message))
        , actionTitle(std::move(actionTitle))
        , action(std::move(action))
    {
    }

    static OV3ToastItem failure(QString title, QString message,
        std::optional<QString> actionTitle = std::nullopt, std::function<void()> action = {})
    {
        OV3ToastItem item(
            std::move(title), std::move(message), std::move(actionTitle), std::move(action));
        item.outcome = Outcome::failure;
        return item;
    }

    bool isFailure() const { return outcome == Outcome::failure; }

    // The card shows an action button only when there is both a label and something to do.
    bool hasAction() const { return actionTitle.has_value() && bool(action); }

    bool operator==(const OV3ToastItem& other) const { return id == other.id; }
};
