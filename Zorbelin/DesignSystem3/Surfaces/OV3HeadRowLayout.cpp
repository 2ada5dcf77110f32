/*
 * Places two fixed items either side by side or one under the other, deciding by the width left
 * for the heading. The private place does the geometry, and both heightForWidth and setGeometry go
 * through it, so the height asked for matches what is laid out. The owner supplies the heading's
 * need through setHeadNeed; until then it is 0.
 */
#include "DesignSystem3/Surfaces/OV3HeadRowLayout.h"

#include <QWidget>

#include <algorithm>

OV3HeadRowLayout::OV3HeadRowLayout(
    QWidget* head, QWidget* actions, Measures measures, QWidget* parent)
    : QLayout(parent)
    , head_(new QWidgetItem(head))
    , actions_(new QWidgetItem(actions))
    , measures_(measures)
{
    setContentsMargins(0, 0, 0, 0);
    // Makes the widget this layout manages the parent of both; the items deleted in the destructor
    // are wrappers and don't delete the widgets.
    addChildWidget(head);
    addChildWidget(actions);
}

OV3HeadRowLayout::~OV3HeadRowLayout()
{
    delete head_;
    delete actions_;
}

void OV3HeadRowLayout::setHeadNeed(int width)
{
    headNeed_ = width;
    invalidate();
}

// Both items are given at construction and stay.
void OV3HeadRowLayout::addItem(QLayoutItem*)
{
}

int OV3HeadRowLayout::count() const
{
    return 2;
}

QLayoutItem* OV3HeadRowLayout::itemAt(int index) const
{
    return index == 0 ? head_ : index == 1 ? actions_ : nullptr;
}

QLayoutItem* OV3HeadRowLayout::takeAt(int)
{
    // Nothing can be taken out, so both items remain the layout's to delete.
    return nullptr;
}

QSize OV3HeadRowLayout::actionsSize() const
{
    // Hidden actions count as empty: they get no width, and the spacing before them goes too.
    if (actions_->isEmpty())
        return {};
    return actions_->sizeHint();
}

bool OV3HeadRowLayout::wrapsAt(int width) const
{
    const QSize actions = actionsSize();
    if (actions.width() <= 0)
        return false;
    // In a row of 500 with actions of 180 and spacing 16, 304 remain: a need of 300 stays side by
    // side, a need of 320 wraps.
    return width - actions.width() - measures_.spacing < headNeed_;
}

int OV3HeadRowLayout::headHeight(int width) const
{
    return head_->hasHeightForWidth() ? head_->heightForWidth(width) : head_->sizeHint().height();
}

OV3HeadRowLayout::Placement OV3HeadRowLayout::place(const QRect& rect) const
{
    const QSize actions = actionsSize();
    if (actions.width() <= 0)
        return { QRect(rect.topLeft(), QSize(rect.width(), headHeight(rect.width()))), {} };
    if (wrapsAt(rect.width())) {
        const QRect head(rect.topLeft(), QSize(rect.width(), headHeight(rect.width())));
        // Under the heading, actions that wrap (a text) take the lines they need at the
        // width they get.
        const int width = std::min(actions.width(), rect.width());
        const int height
            = actions_->hasHeightForWidth() ? actions_->heightForWidth(width) : actions.height();
        return { head,
            QRect(QPoint(rect.left(), head.bottom() + 1 + measures_.wrappedGap),
                QSize(width, height)) };
    }
    const int headWidth = rect.width() - actions.width() - measures_.spacing;
    QRect head(rect.topLeft(), QSize(headWidth, headHeight(headWidth)));
    // QRect's right() and bottom() are the last pixel inside, hence the + 1 here and in the other
    // edge sums.
    QRect beside(
        QPoint(rect.right() + 1 - actions.width(), rect.top() + measures_.actionsTop), actions);
    // With actionsTop 0, a heading 40 high and actions 28 high share a height of 40: the heading
    // stays at the top and the actions move down by 6. If the actions are the taller ones, the
    // heading moves instead.
    if (measures_.centred) {
        const int height = std::max(head.height(), beside.bottom() + 1 - rect.top());
        head.moveTop(rect.top() + (height - head.height()) / 2);
        beside.moveTop(rect.top() + measures_.actionsTop
            + (height - measures_.actionsTop - beside.height()) / 2);
    }
    return { head, beside };
}

int OV3HeadRowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const Placement placement = place(QRect(0, 0, width - margins.left() - margins.right(), 0));
    // Without actions their rectangle is null and its bottom is -1, so the heading decides the
    // height.
    const int bottom = std::max(placement.head.bottom(), placement.actions.bottom()) + 1;
    return bottom + margins.top() + margins.bottom();
}

QSize OV3HeadRowLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSize actions = actionsSize();
    // Wide enough for both side by side, so the preferred size never wraps.
    const int width = std::max(headNeed_, head_->sizeHint().width()) + margins.left()
        + margins.right() + (actions.width() > 0 ? actions.width() + measures_.spacing : 0);
    return { width, heightForWidth(width) };
}

QSize OV3HeadRowLayout::minimumSize() const
{
    // Narrower than the heading needs is allowed: the window's minimum size must not grow
    // with the heading's texts. The actions wrap long before that.
    // Actions that wrap (a text) may narrow under the heading as far as they allow.
    const QMargins margins = contentsMargins();
    const int actions = actions_->hasHeightForWidth() && !actions_->isEmpty()
        ? actions_->minimumSize().width()
        : actionsSize().width();
    // The heading's share is capped at 240: a need of 400 with actions of 180 gives a minimum of
    // 240 before margins.
    const int width
        = std::max(actions, std::min(headNeed_, 240)) + margins.left() + margins.right();
    return { width, heightForWidth(width) };
}

void OV3HeadRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Placement placement = place(rect.marginsRemoved(contentsMargins()));
    head_->setGeometry(placement.head);
    if (!placement.actions.isNull())
        actions_->setGeometry(placement.actions);
}
