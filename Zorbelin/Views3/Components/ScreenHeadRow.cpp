#include "Views3/Components/ScreenHeadRow.h"

#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"

#include <QHBoxLayout>

ScreenHeadRow::ScreenHeadRow(std::optional<QString> eyebrow, const QString& title,
    std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent)
    , head_(new OV3ScreenHead(std::move(eyebrow), title, std::move(subtitle), false))
    , row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(16);
    row_->addWidget(head_, 1, Qt::AlignTop);
}

void ScreenHeadRow::addGap()
{
    row_->addSpacing(12 + row_->spacing());
}

QWidget* ScreenHeadRow::addActions(std::initializer_list<QWidget*> actions, int spacing, int top)
{
    QWidget* group = OV3Stack::row(actions, spacing);
    group->layout()->setContentsMargins(0, top, 0, 0);
    addTrailing(group);
    return group;
}

void ScreenHeadRow::addTrailing(QWidget* trailing, int stretch)
{
    row_->addWidget(trailing, stretch, Qt::AlignTop);
}
