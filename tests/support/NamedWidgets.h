#pragma once

#include <QString>
#include <QWidget>

// Looking up a screen's widgets by object name, for a fixture whose widgets all lie below
// one root (its screen): the fixture names the root, and named<W>(), visible() and
// enabled() read below it.
class NamedWidgets
{
protected:
    virtual ~NamedWidgets() = default;
    virtual const QWidget* lookupRoot() const = 0;

    // The first widget of that name and kind below the root, or null.
    template <typename W = QWidget> W* named(const QString& name) const
    {
        const QWidget* root = lookupRoot();
        return root ? root->findChild<W*>(name) : nullptr;
    }
    // Whether the widget would be seen once the root is shown.
    bool visible(const QString& name) const
    {
        const QWidget* w = named(name);
        return w && w->isVisibleTo(lookupRoot());
    }
    // Whether the widget would be seen and takes input.
    bool enabled(const QString& name) const { return visible(name) && named(name)->isEnabled(); }
};
