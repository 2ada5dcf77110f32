#pragma once

#include <QObject>

class QWidget;

// Scrolls every control that takes the focus in a window into view in the scroll areas round
// it. A scroll area does so only for Tab pressed inside it, so a control Tab reached from
// outside (the sidebar's first entry after the title bar, a screen's last control after
// Shift+Tab) could have the focus while scrolled out of sight.
class OV3FocusInView : public QObject
{
    Q_OBJECT
public:
    explicit OV3FocusInView(QWidget* window);
};
