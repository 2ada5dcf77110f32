#include "Views3/Screens/Space/SpaceFolderListAccessible.h"

#include "Views3/Screens/Space/SpaceFolderList.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <map>

namespace
{

class RowInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    RowInterface(SpaceFolderList* list, int index)
        : list_(list)
        , index_(index)
    {
    }

    bool isValid() const override { return list_ && index_ < list_->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const SpaceFolderRow row = list_->row(index_);
        switch (kind) {
        case QAccessible::Name:
            return row.accessibleLabel();
        case QAccessible::Description:
        case QAccessible::Help:
            return row.accessibleHint();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = list_->rowRect(index_).toAlignedRect();
        return { list_->mapToGlobal(local.topLeft()), local.size() };
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.invisible = !isValid();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            list_->openRow(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SpaceFolderList> list_;
    int index_;
};

class ListInterface : public QAccessibleWidget
{
public:
    explicit ListInterface(SpaceFolderList* list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    ~ListInterface() override
    {
        for (const auto& [index, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const auto [first, last] = shownRows();
        return last >= first ? last - first + 1 : 0;
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return rowInterface(shownRows().first + index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int index = list()->rowAt(list()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? rowInterface(index) : nullptr;
    }

private:
    SpaceFolderList* list() const { return static_cast<SpaceFolderList*>(widget()); }

    // The rows inside the part of the list that its scroll view shows.
    std::pair<int, int> shownRows() const
    {
        const QRect shown = list()->visibleRegion().boundingRect();
        if (shown.isEmpty() || list()->rowCount() == 0)
            return { 0, -1 };
        constexpr qreal pitch = SpaceFolderRow::height + SpaceFolderRow::separator;
        const int last = std::min(list()->rowCount() - 1, int(shown.bottom() / pitch));
        return { int(shown.top() / pitch), last };
    }

    QAccessibleInterface* rowInterface(int index) const
    {
        if (const auto found = rows_.find(index); found != rows_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* row = new RowInterface(list(), index);
        rows_[index] = QAccessible::registerAccessibleInterface(row);
        return row;
    }

    mutable std::map<int, QAccessible::Id> rows_;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* list = qobject_cast<SpaceFolderList*>(object))
        return new ListInterface(list);
    return nullptr;
}

} // namespace

namespace SpaceFolderListAccessible
{

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace SpaceFolderListAccessible
