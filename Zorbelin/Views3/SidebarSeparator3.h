#pragma once

#include <QWidget>

// The divider between the sections; clear when collapsed, keeping its space.
class SidebarSeparator3 : public QWidget
{
public:
    explicit SidebarSeparator3(QWidget* parent);

    void setCollapsed(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool collapsed_ = false;
};
