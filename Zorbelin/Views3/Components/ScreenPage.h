#pragma once

#include <QWidget>

class OV3ScrollIndicator;
class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

// The frame of a scrolling screen: a column of content in a scroll area through which the
// window's background shows, with a thin scroll bar over its right margin, a footer held
// below the scroll area, and the slot of the access banner, which the screen places where
// its layout wants it.
class ScreenPage : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenPage(QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }
    // Shown over the content's right margin while the content is taller than the area.
    OV3ScrollIndicator* scrollIndicator() const { return indicator_; }
    // What the scroll area holds, and its column, without margins until the screen sets them.
    QWidget* content() const { return content_; }
    QVBoxLayout* column() const { return column_; }

    // Adds the banner to the end of `into` (the column, or a layout inside it) in a slot of
    // its own, with the space above it that goes and comes with it. Once per page.
    QWidget* placeBanner(QWidget* banner, QBoxLayout* into, int spaceAbove = 0);
    QWidget* banner() const { return banner_; }
    QWidget* bannerSlot() const { return bannerSlot_; }
    void setBannerShown(bool shown);

    // Below the scroll area, so it stays in place while the content scrolls.
    void setFooter(QWidget* footer);
    QWidget* footer() const { return footer_; }

private:
    QScrollArea* scroll_ = nullptr;
    OV3ScrollIndicator* indicator_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* bannerSlot_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* footer_ = nullptr;
};
