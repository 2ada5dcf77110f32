#pragma once

#include <QAbstractButton>
#include <QWidget>

class QVBoxLayout;

// A titled block that shows its content only while expanded: the title with a chevron that
// turns, pressed by click or from the keyboard, and the content below it. Starts collapsed.
class OV3Disclosure : public QWidget
{
    Q_OBJECT
public:
    explicit OV3Disclosure(const QString& title, QWidget* parent = nullptr);

    QAbstractButton* header() const { return header_; }
    QVBoxLayout* contentLayout() const { return contentLayout_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

private:
    QAbstractButton* header_;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
    bool expanded_ = false;
};
