#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QWidget>

#include <functional>

#include <optional>

class OV3TextBlock;

// One row of a list card: a leading view, a one-line title with an optional two-line detail,
// the end view pushed to the trailing edge, a grey fill while the pointer is over it and,
// when asked, a divider under it. Screens that make rows selectable handle clicks themselves.
class OV3Row : public QWidget
{
    Q_OBJECT
public:
    // leading and end may be null; the row takes both as children.
    OV3Row(const QString& title, std::optional<QString> detail, bool showsDivider, QWidget* leading,
        QWidget* end, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    bool showsDivider() const { return showsDivider_; }
    // For a row whose divider moves below something it shows under itself.
    void setShowsDivider(bool shows);
    OV3TextBlock* titleText() const { return title_; }
    OV3TextBlock* detailText() const { return detail_; }
    OV3Transition& hoverTransition() { return hover_; }
    // The rectangle the hover fill covers: the row without its divider.
    QRect bodyRect() const;

    static QColor hoverFill(qreal progress);

    // A row that opens something on a click opens it from the keyboard too: Tab stops on it,
    // its ring shows, and Return, Enter or Space runs the action.
    void setOnActivate(std::function<void()> action);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);

    bool showsDivider_;
    bool hovered_ = false;
    OV3Transition hover_;
    OV3TextBlock* title_;
    OV3TextBlock* detail_ = nullptr;
    std::function<void()> onActivate_;
};
