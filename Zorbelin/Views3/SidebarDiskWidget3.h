#pragma once

#include <QWidget>

#include <optional>
#include <tuple>

class AppState;
class OVInstantTooltipBinding;

// The disk figures as a bar; a click opens the space map.
class SidebarDiskWidget3 : public QWidget
{
    Q_OBJECT
public:
    SidebarDiskWidget3(AppState& app, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);
    // Draws the box again when a new reading of the disk changes what it shows: the disk is
    // read every few seconds, and its free bytes move by more than its figures and bar do.
    void showFigures();
    QString figuresText() const;
    QColor gradientStart() const;
    OVInstantTooltipBinding* tooltip() const { return tooltip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

private:
    int boxHeight() const;
    double trackWidth() const;
    QRectF trackRect() const;
    QRectF figuresRect() const;
    // The figures' text, the bar's filled width in device pixels and its colour band.
    using Shown = std::tuple<QString, qint64, int>;
    Shown shown() const;

    AppState& app_;
    bool collapsed_ = false;
    std::optional<Shown> shown_;
    OVInstantTooltipBinding* tooltip_ = nullptr;
};
