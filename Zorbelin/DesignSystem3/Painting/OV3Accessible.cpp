/*
 * Stores what a widget should tell assistive technology in dynamic properties, and registers a
 * factory that picks an accessible interface from them. The marking functions install the factory
 * before they set their properties. Qt keeps an interface once it has made one, so mark a widget
 * before it is first queried.
 */
#include "DesignSystem3/Painting/OV3Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace
{

constexpr char decorativeProperty[] = "ov3Decorative";
constexpr char valueProperty[] = "ov3AccessibleValue";
constexpr char keepChildrenProperty[] = "ov3AccessibleKeepsChildren";
constexpr char headingProperty[] = "ov3Heading";

// Reporting no children cuts off the whole subtree below the widget, so the parts inside need no
// marks of their own.
class DecorativeInterface : public QAccessibleWidget
{
public:
    explicit DecorativeInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
};

// Reads the value and the children setting from the widget at every query, so a later
// ov3SetAccessibleValue takes effect without a new interface.
class ValueInterface : public QAccessibleWidget
{
public:
    explicit ValueInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Indicator)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return widget()->property(valueProperty).toString();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override
    {
        return keepsChildren() ? QAccessibleWidget::childCount() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        return keepsChildren() ? QAccessibleWidget::child(index) : nullptr;
    }

private:
    bool keepsChildren() const { return widget()->property(keepChildrenProperty).toBool(); }
};

class HeadingInterface : public QAccessibleWidget
{
public:
    explicit HeadingInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Heading)
    {
    }
};

// The order decides when a widget carries several marks: decoration wins over a value, and a value
// over a heading. A value set to an empty text still counts, as the property is then valid.
// Returning null leaves the widget to Qt's other factories.
QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (ov3IsDecorative(widget))
        return new DecorativeInterface(widget);
    if (widget->property(valueProperty).isValid())
        return new ValueInterface(widget);
    if (ov3IsHeading(widget))
        return new HeadingInterface(widget);
    return nullptr;
}

void installFactory()
{
    // A static local is initialised once, so marking many widgets registers the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void ov3MarkDecorative(QWidget* widget)
{
    installFactory();
    widget->setProperty(decorativeProperty, true);
    // Keeps the keyboard focus from landing on an element that is not read out.
    widget->setFocusPolicy(Qt::NoFocus);
}

bool ov3IsDecorative(const QWidget* widget)
{
    return widget->property(decorativeProperty).toBool();
}

void ov3MarkHeading(QWidget* widget, const QString& text)
{
    installFactory();
    widget->setProperty(headingProperty, true);
    widget->setAccessibleName(text);
}

bool ov3IsHeading(const QWidget* widget)
{
    return widget->property(headingProperty).toBool();
}

void ov3SetAccessibleValue(QWidget* widget, const QString& text, bool keepChildren)
{
    installFactory();
    widget->setProperty(keepChildrenProperty, keepChildren);
    // Compared before the property is overwritten. An unset property reads as empty, so a first
    // text of "40%" counts as a change and a first empty text does not.
    const bool changed = widget->property(valueProperty).toString() != text;
    widget->setProperty(valueProperty, text);
    // Sent after both properties are stored, so a client that asks back on the event gets the new
    // text. Setting the same text again announces nothing.
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, text);
        QAccessible::updateAccessibility(&event);
    }
}

QString ov3AccessibleValue(const QWidget* widget)
{
    return widget->property(valueProperty).toString();
}
