/*
 * Each makeItem() call notes the autosave name and reads trayHost, so changing the flag affects
 * later items only. The caller owns the returned item and the bar keeps no pointer to it. A test
 * therefore reads the recorded symbol, toolTip and rows through the caller's item, while that
 * lives.
 */
#pragma once

#include "Platform/StatusItem.h"

#include <QStringList>

// A tray that records what its items were given: their symbol, tool tip and menu rows,
// and how often a menu was opened. Without a tray host its items have no button.
class FakeStatusBar : public Platform::StatusBar
{
public:
    class Item : public Platform::StatusItem
    {
    public:
        struct Row {
            QString title;
            bool visible = true;
            std::function<void()> action;
        };

        bool hasButton() const override { return true; }
        bool isVisible() const override { return true; }
        QRect geometry() const override { return { 1200, 0, 24, 24 }; }
        void setSymbol(const QString& name, const QString& description) override
        {
            // Both parts share one string: name "a" with description "b" is kept as "a|b".
            symbol = name + QLatin1Char('|') + description;
        }
        void setToolTip(const QString& text) override { toolTip = text; }
        void setMenu(const QList<Platform::StatusMenuEntry>& entries) override
        {
            rows.clear();
            // A separator takes a row too, so the index in setMenuRow() matches the position in
            // entries.
            for (const auto& entry : entries)
                rows.append(
                    { entry.separator ? QStringLiteral("---") : entry.title, true, entry.action });
        }
        void setMenuRow(int index, const QString& title, bool visible) override
        {
            rows[index].title = title;
            rows[index].visible = visible;
        }
        void showMenu() override
        {
            // The callback runs first, so rows it changes are in place before menusShown goes up.
            if (onMenuAboutToShow)
                onMenuAboutToShow();
            ++menusShown;
        }

        QString symbol;
        QString toolTip;
        QList<Row> rows;
        int menusShown = 0;
    };

    std::unique_ptr<Platform::StatusItem> makeItem(const QString& autosaveName) override
    {
        names << autosaveName;
        if (!trayHost)
            return std::make_unique<Platform::ButtonlessStatusItem>();
        return std::make_unique<Item>();
    }

    bool trayHost = true;
    QStringList names;
};
