#pragma once

#include <QMenu>

// A pop-up menu in the dark glass look of the pickers' lists, kept inside its owner's window:
// the platform's plain menu came out light on the dark window, and opened under a control
// near the window's edge it hung past that edge.
class OV3Menu : public QMenu
{
    Q_OBJECT
public:
    explicit OV3Menu(QWidget* parent = nullptr);

    // Opens with its top left at `at` (global), moved as little as needed to lie inside the
    // window of `owner`, and above `at` when there is no room below it.
    void popupInside(const QWidget& owner, const QPoint& at);
};
