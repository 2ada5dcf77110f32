#pragma once

#include <QWidget>

#include <initializer_list>
#include <optional>

class OV3ScreenHead;
class QHBoxLayout;

// The row at the top of a list screen: the screen's head leading, taking the width, and the
// screen's actions trailing, aligned to the row's top. Screens differ only in how far down
// their actions sit and whether a flexible gap stands before them.
class ScreenHeadRow : public QWidget
{
    Q_OBJECT
public:
    ScreenHeadRow(std::optional<QString> eyebrow, const QString& title,
        std::optional<QString> subtitle, QWidget* parent = nullptr);

    OV3ScreenHead* head() const { return head_; }

    // The flexible gap of 12 before the actions. A spacer takes no spacing of its own, so the
    // gap is the row's spacing on both sides of the 12.
    void addGap();
    // The actions side by side, `spacing` apart, `top` below the row's top edge; returns the
    // group, which shows and hides as one.
    QWidget* addActions(std::initializer_list<QWidget*> actions, int spacing, int top);
    // A trailing piece the screen lays out itself.
    void addTrailing(QWidget* trailing, int stretch = 0);

private:
    OV3ScreenHead* head_;
    QHBoxLayout* row_;
};
