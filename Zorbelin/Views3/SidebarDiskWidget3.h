#pragma once

#include <QWidget>

class AppState;
class OVInstantTooltipBinding;

// The disk figures as a bar; a click opens the space map.
class SidebarDiskWidget3 : public QWidget
{
    Q_OBJECT
public:
    SidebarDiskWidget3(AppState& app, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);
    QString figuresText() const;
    QColor gradientStart() const;
    OVInstantTooltipBinding* tooltip() const { return tooltip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    int boxHeight() const;

    AppState& app_;
    bool collapsed_ = false;
    OVInstantTooltipBinding* tooltip_ = nullptr;
};
