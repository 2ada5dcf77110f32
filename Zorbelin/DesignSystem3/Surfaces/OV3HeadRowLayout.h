#pragma once

#include <QLayout>
#include <QRect>

// A screen's header row: the heading at the leading edge and its actions at the trailing
// edge, both at the top. The heading never gets narrower than it needs: when the row is too
// narrow for both, the actions move under the heading, at the leading edge, and the heading
// takes the whole width. Squeezing the heading instead would break its words inside.
class OV3HeadRowLayout : public QLayout
{
    Q_OBJECT
public:
    struct Measures {
        // Between the heading and the actions beside it.
        int spacing = 16;
        // From the row's top to the actions beside the heading.
        int actionsTop = 0;
        // Between the heading and the actions under it.
        int wrappedGap = 10;
        // Side by side, the two are centred on each other across the row (a row of controls)
        // instead of sharing its top.
        bool centred = false;
    };

    OV3HeadRowLayout(QWidget* head, QWidget* actions, Measures measures, QWidget* parent);
    ~OV3HeadRowLayout() override;

    // The width below which the heading would have to break inside a word or squeeze its
    // title onto more lines than it should.
    void setHeadNeed(int width);
    int headNeed() const { return headNeed_; }
    // Whether the actions sit under the heading at this width.
    bool wrapsAt(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placement {
        QRect head;
        QRect actions;
    };

    QSize actionsSize() const;
    int headHeight(int width) const;
    Placement place(const QRect& rect) const;

    QWidgetItem* head_;
    QWidgetItem* actions_;
    Measures measures_;
    int headNeed_ = 0;
};
