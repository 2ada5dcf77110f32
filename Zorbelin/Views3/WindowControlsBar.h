#pragma once

#include <QRect>
#include <QWidget>

#include <optional>

// The strip at the top of the frameless window that stands in for a system title bar: the
// close, minimise and zoom buttons centred on it at the left, and everywhere else an area
// that moves the window (a double click zooms). The main window's title bar builds on it,
// and the onboarding, which has no title bar of its own, lies under a bare one.
class WindowControlsBar : public QWidget
{
    Q_OBJECT
public:
    enum class Button { close, minimise, zoom };

    explicit WindowControlsBar(QWidget* parent = nullptr);

    // Where a button is drawn, in the bar's coordinates.
    static QRect buttonRect(Button button);
    // The button a press at `at` reaches: its circle with a little slop around it.
    static std::optional<Button> buttonAt(const QPoint& at);
    // The width on the left that the buttons take.
    static constexpr int leadingZone = 76;

Q_SIGNALS:
    void closeRequested();
    void minimiseRequested();
    void zoomRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The three buttons, for a subclass that paints more of the bar.
    void paintButtons(QPainter& painter) const;
};
