/*
 * Backs one status item with a tray icon and a context menu that live and die together. Clicks and
 * menu openings are passed outward through the item's callbacks, while symbol, tool tip and menu
 * texts flow inward through the setters. The icon stays hidden until a symbol is set, and menu
 * rows must be built before they can be changed by index.
 */
#include "Platform/Widgets/TrayStatusBar.h"

#include "Platform/Widgets/TrayIconArt.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace Platform
{

namespace
{

class TrayItem : public StatusItem
{
public:
    TrayItem()
    {
        QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other activation reasons, such as a double or middle click, are dropped here.
                if (reason != QSystemTrayIcon::Trigger || !onClick)
                    return;
                const bool control
                    = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
                onClick(Click::trigger, control);
            });
        QObject::connect(&menu_, &QMenu::aboutToShow, &menu_, [this] {
            if (onMenuAboutToShow)
                onMenuAboutToShow();
        });
        // The icon does not take ownership of the menu, so the menu is a member beside it.
        icon_.setContextMenu(&menu_);
    }

    bool hasButton() const override { return true; }
    bool isVisible() const override { return icon_.isVisible(); }
    QRect geometry() const override { return icon_.geometry(); }

    void setSymbol(const QString& symbol, const QString& description) override
    {
        QIcon icon;
        // Each size is drawn separately, so the ring stays at least one pixel wide instead of
        // being scaled down.
        for (const int edge : { 16, 22, 24, 32, 48 })
            icon.addPixmap(QPixmap::fromImage(trayIconImage(symbol, edge)));
        icon_.setIcon(icon);
        // The tray has no accessible name of its own; the tool tip stands in until set.
        if (icon_.toolTip().isEmpty())
            icon_.setToolTip(description);
        // Shown only now, once there is an image to show.
        icon_.show();
    }

    // Asked at every reading; the tray host is told only of a text that changed.
    void setToolTip(const QString& text) override
    {
        if (icon_.toolTip() != text)
            icon_.setToolTip(text);
    }

    void setMenu(const QList<StatusMenuEntry>& entries) override
    {
        menu_.clear();
        // Clearing the menu deletes the actions it owns, so the pointers kept here must go with
        // them.
        rows_.clear();
        for (const StatusMenuEntry& entry : entries) {
            QAction* action = entry.separator ? menu_.addSeparator() : menu_.addAction(entry.title);
            if (entry.action)
                QObject::connect(action, &QAction::triggered, &menu_, entry.action);
            // Separators take an index too: for title, separator, title, the last row is 2.
            rows_.append(action);
        }
    }

    void setMenuRow(int index, const QString& title, bool visible) override
    {
        if (index < 0 || index >= rows_.size())
            return;
        rows_[index]->setText(title);
        rows_[index]->setVisible(visible);
    }

    void showMenu() override { menu_.popup(QCursor::pos()); }

private:
    QSystemTrayIcon icon_;
    QMenu menu_;
    QList<QAction*> rows_;
};

} // namespace

std::unique_ptr<StatusItem> TrayStatusBar::makeItem(const QString&)
{
    // The tray host keeps the icons' order itself; the name has nothing to set here.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<ButtonlessStatusItem>();
    return std::make_unique<TrayItem>();
}

} // namespace Platform
