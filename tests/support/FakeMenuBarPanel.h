#pragma once

#include "Services/Monitor/MenuBarPanelAccess.h"

#include <QList>

// A panel that only opens and closes, and remembers where it was asked to open.
class FakeMenuBarPanel : public MenuBarPanelAccess
{
public:
    bool isShown() const override { return shown; }
    void close() override
    {
        shown = false;
        ++closes;
    }
    void toggle(const QRect& anchor) override
    {
        shown = !shown;
        anchors << anchor;
    }

    bool shown = false;
    int closes = 0;
    QList<QRect> anchors;
};
