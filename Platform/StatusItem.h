#pragma once

#include "Platform/Seam.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace Platform
{

// One entry of a status item's menu: a row with an action, or a separator.
struct StatusMenuEntry {
    QString title;
    std::function<void()> action;
    bool separator = false;
};

// An item of the system's status area. Items need widgets, so the program registers its
// tray at start-up (Platform/Widgets/TrayStatusBar.h). An item without a button (no tray
// to show it in) accepts every call and shows nothing. Main thread only.
class StatusItem
{
public:
    enum class Click { trigger, context };

    virtual ~StatusItem() = default;

    virtual bool hasButton() const = 0;
    virtual bool isVisible() const = 0;
    // Where the button stands on the screen; empty without a button.
    virtual QRect geometry() const = 0;
    virtual void setSymbol(const QString& symbol, const QString& description) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // The context menu, opened by the system on a context click.
    virtual void setMenu(const QList<StatusMenuEntry>& entries) = 0;
    virtual void setMenuRow(int index, const QString& title, bool visible) = 0;
    // Opens the menu at the pointer.
    virtual void showMenu() = 0;

    // A click on the button; `control` when the control key was held.
    std::function<void(Click click, bool control)> onClick;
    // Just before the menu opens, however it was opened.
    std::function<void()> onMenuAboutToShow;
};

// An item with no tray to show it in: it accepts every call and shows nothing.
class ButtonlessStatusItem : public StatusItem
{
public:
    bool hasButton() const override { return false; }
    bool isVisible() const override { return false; }
    QRect geometry() const override { return {}; }
    void setSymbol(const QString&, const QString&) override { }
    void setToolTip(const QString&) override { }
    void setMenu(const QList<StatusMenuEntry>&) override { }
    void setMenuRow(int, const QString&, bool) override { }
    void showMenu() override { }
};

class StatusBar
{
public:
    virtual ~StatusBar() = default;
    // A new item, remembered by the system under `autosaveName`.
    virtual std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) = 0;
};

inline StatusBar& statusBar()
{
    return Seam<StatusBar>::get();
}

} // namespace Platform
