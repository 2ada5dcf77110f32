#include "Views3/Components/ScreenHeadRow.h"

#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include <functional>

namespace
{

// Calls back each time the watched widget is put in another parent.
class ParentWatch : public QObject
{
public:
    ParentWatch(QWidget* watched, std::function<void()> changed)
        : QObject(watched)
        , changed_(std::move(changed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange)
            changed_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

} // namespace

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
    // The group is no wider than its actions and cuts what they paint round their bodies,
    // their focus rings among it: the page the row lies in, once it lies in one, has room.
    QList<QPointer<QWidget>> owners(actions.begin(), actions.end());
    const auto host = [this, owners] {
        if (QWidget* page = parentWidget())
            for (const QPointer<QWidget>& owner : owners)
                if (owner)
                    ov3HostOverflow(owner, page);
    };
    host();
    new ParentWatch(this, host);
    return group;
}

void ScreenHeadRow::addTrailing(QWidget* trailing, int stretch)
{
    row_->addWidget(trailing, stretch, Qt::AlignTop);
}
