#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <map>
#include <utility>

// A list that paints its own rows is a single widget to assistive technology unless it says
// what it shows. This element says it: it is a list whose children are the rows in sight, one
// element per row, made on first request and kept by row index, since a screen reader holds on
// to the elements it was given. The list answers for its rows; what a row is, how it looks and
// what a press does stay with the list.
class OV3PaintedListAccessible : public QAccessibleWidget
{
public:
    explicit OV3PaintedListAccessible(QWidget* list);
    ~OV3PaintedListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The list's answers; rectangles and points are in the list widget's own coordinates.
    virtual int rowCount() const = 0;
    // The first and the last row in sight, both included; last below first when none is.
    virtual std::pair<int, int> rowsInSight() const = 0;
    virtual QRect rowRect(int row) const = 0;
    // The same in screen coordinates, as assistive technology wants it.
    QRect screenRowRect(int row) const;
    // The row under `point`, or -1.
    virtual int rowAt(const QPoint& point) const = 0;
    virtual QString rowText(int row, QAccessible::Text kind) const = 0;
    // Rows that can be chosen say so, and say when they are.
    virtual bool rowsSelectable() const { return false; }
    virtual bool isRowSelected(int) const { return false; }
    // Rows with an action offer a press, done as a click on the row would.
    virtual bool rowsPressable() const { return false; }
    virtual void pressRow(int) { }
    // Rows with a tick box offer it as the row's one child, with its own label, state and
    // toggle, done as a click on the box would; a box that cannot be ticked says it is off.
    virtual bool rowsTickable() const { return false; }
    virtual QString tickLabel(int) const { return {}; }
    virtual bool isRowTicked(int) const { return false; }
    virtual bool isTickEnabled(int) const { return true; }
    virtual QRect tickRect(int row) const { return rowRect(row); }
    QRect screenTickRect(int row) const;
    virtual void toggleTick(int) { }

    // The elements of a row and of its tick box, made on first request and kept.
    QAccessibleInterface* rowInterface(int row) const;
    QAccessibleInterface* tickInterface(int row) const;

    // Makes every widget of type List answer assistive technology with an Interface built on
    // it; once per process and type.
    template <class List, class Interface> static void install();
    // Tells assistive technology, when one listens, that the list changed as `change` says.
    static void notify(QWidget* list, QAccessible::Event change);

private:
    QRect toScreen(const QRect& local) const;
    template <class Element>
    QAccessibleInterface* keptElement(std::map<int, QAccessible::Id>& kept, int row) const;

    mutable std::map<int, QAccessible::Id> rows_;
    mutable std::map<int, QAccessible::Id> ticks_;
};

template <class List, class Interface> void OV3PaintedListAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* list = qobject_cast<List*>(object);
            return list ? new Interface(list) : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
