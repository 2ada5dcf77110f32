/*
 * Presents the rows of a self-painted list, and their tick boxes, as accessible elements. The list
 * element counts its children from the first row in sight, while rows_ and ticks_ keep the made
 * elements by absolute row index, so scrolling changes child indexes but not elements. Row and
 * tick elements store just the list and an index and ask the list afresh when queried. They are
 * registered with Qt on first request and released in the list element's destructor.
 */
#include "DesignSystem3/Painting/OV3PaintedListAccessible.h"

#include <QWidget>
#include <QWindow>

namespace
{

// One row of a painted list. It lives no longer than its list's element, which deletes it, so
// it may keep that element by plain pointer.
class RowInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowInterface(OV3PaintedListAccessible* list, int row)
        : list_(list)
        , row_(row)
    {
    }

    const OV3PaintedListAccessible* list() const { return list_; }
    int row() const { return row_; }

    // The list's own validity comes first, so a list whose widget is gone is not asked for its row
    // count. An element kept for row 7 turns invalid when the list shrinks to 7 rows, and valid
    // again when it grows.
    bool isValid() const override { return list_->isValid() && row_ < list_->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && childCount() == 1 ? list_->tickInterface(row_) : nullptr;
    }
    int childCount() const override { return list_->rowsTickable() && isValid() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers is enough because tickInterface hands back the same kept element for
        // a row. The count is tested first, so no tick element is made here for a row without a
        // box.
        return childCount() == 1 && child == list_->tickInterface(row_) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* tick = child(0);
        return tick && tick->rect().contains(x, y) ? tick : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        return isValid() ? list_->rowText(row_, kind) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return isValid() ? list_->screenRowRect(row_) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        // Invisible means that the list no longer has this index; a row merely scrolled away is
        // not marked.
        state.invisible = !isValid();
        if (list_->rowsSelectable()) {
            state.selectable = true;
            state.selected = isValid() && list_->isRowSelected(row_);
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as a void pointer, so the cast below has to yield the address of the
        // action base, which differs from that of the object's first base.
        const bool action = type == QAccessible::ActionInterface && list_->rowsPressable();
        return action ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return list_->rowsPressable() ? QStringList { pressAction() } : QStringList {};
    }
    void doAction(const QString& name) override
    {
        // Tested again at the time of the press, since a caller can still hold the element after
        // the list has changed.
        if (name == pressAction() && list_->rowsPressable() && isValid())
            list_->pressRow(row_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    OV3PaintedListAccessible* list_;
    int row_;
};

// The tick box of one row; like the row, it is deleted by its list's element.
class TickInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TickInterface(OV3PaintedListAccessible* list, int row)
        : list_(list)
        , row_(row)
    {
    }

    bool isValid() const override { return list_->isValid() && row_ < list_->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override { return list_->rowInterface(row_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? list_->tickLabel(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return isValid() ? list_->screenTickRect(row_) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid();
        state.checkable = true;
        state.checked = isValid() && list_->isRowTicked(row_);
        state.disabled = !isValid() || !list_->isTickEnabled(row_);
        // Derived from disabled, so it has to be set after it.
        state.focusable = !state.disabled;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return enabled() ? QStringList { toggleAction() } : QStringList {};
    }
    void doAction(const QString& name) override
    {
        if (name == toggleAction() && enabled())
            list_->toggleTick(row_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Shared by the offered names and the action itself, so a toggle is offered under the same
    // condition as it is carried out. Validity goes first to keep the list from being asked about
    // a row it no longer has.
    bool enabled() const { return isValid() && list_->isTickEnabled(row_); }

    OV3PaintedListAccessible* list_;
    int row_;
};

} // namespace

// Looks the row up in the given map and makes an Element on a miss. The map holds the id from Qt's
// registry, not a pointer. The index is not checked here: an element for a row the list lacks is
// made all the same and answers as invalid.
template <class Element>
QAccessibleInterface* OV3PaintedListAccessible::keptElement(
    std::map<int, QAccessible::Id>& kept, int row) const
{
    if (const auto found = kept.find(row); found != kept.end())
        return QAccessible::accessibleInterface(found->second);
    // The queries are const, but a press or a toggle acts on the list, so the element needs a
    // non-const pointer.
    auto* made = new Element(const_cast<OV3PaintedListAccessible*>(this), row);
    kept[row] = QAccessible::registerAccessibleInterface(made);
    return made;
}

OV3PaintedListAccessible::OV3PaintedListAccessible(QWidget* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

OV3PaintedListAccessible::~OV3PaintedListAccessible()
{
    // The elements point back at this one, so they must not outlast it; they are released through
    // the registry, which knows them by id.
    for (const auto& [row, id] : ticks_)
        QAccessible::deleteAccessibleInterface(id);
    for (const auto& [row, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
}

int OV3PaintedListAccessible::childCount() const
{
    // Both ends count: rows 3 to 7 in sight give 5 children, and a range of 0 to -1 gives none.
    const auto [first, last] = rowsInSight();
    return last >= first ? last - first + 1 : 0;
}

QAccessibleInterface* OV3PaintedListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // With row 3 first in sight, index 2 is row 5; after scrolling the same index names another
    // row.
    return rowInterface(rowsInSight().first + index);
}

int OV3PaintedListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Turns down elements of another kind or of another list. A row out of sight gives -1 although
    // its element is still kept.
    const auto* row = dynamic_cast<const RowInterface*>(child);
    if (!row || row->list() != this)
        return -1;
    const auto [first, last] = rowsInSight();
    return row->row() >= first && row->row() <= last ? row->row() - first : -1;
}

QAccessibleInterface* OV3PaintedListAccessible::childAt(int x, int y) const
{
    // Assistive technology asks in screen coordinates, while rowAt takes the widget's own.
    const int row = rowAt(widget()->mapFromGlobal(QPoint(x, y)));
    return row >= 0 ? rowInterface(row) : nullptr;
}

QRect OV3PaintedListAccessible::screenRowRect(int row) const
{
    return toScreen(rowRect(row));
}

QRect OV3PaintedListAccessible::screenTickRect(int row) const
{
    return toScreen(tickRect(row));
}

QRect OV3PaintedListAccessible::toScreen(const QRect& local) const
{
    return { widget()->mapToGlobal(local.topLeft()), local.size() };
}

void OV3PaintedListAccessible::notify(QWidget* list, QAccessible::Event change)
{
    // Skips building the event when nothing listens. The event names the list widget and no child,
    // so it speaks for the list as a whole.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(list, change);
        QAccessible::updateAccessibility(&event);
    }
}

QAccessibleInterface* OV3PaintedListAccessible::rowInterface(int row) const
{
    return keptElement<RowInterface>(rows_, row);
}

QAccessibleInterface* OV3PaintedListAccessible::tickInterface(int row) const
{
    return keptElement<TickInterface>(ticks_, row);
}
