/*
 * Builds the map's primary and ghost push buttons through one shared helper that differs only in
 * the flag handed to ShellPainting::button; the symbol argument is accepted but not used.
 */
#include "Views3/Screens/Space/SpaceButtons.h"

#include "Views3/ShellPainting.h"

#include <QPushButton>

namespace SpaceButtons
{
namespace
{

QAbstractButton* make(
    const QString& title, bool primary, std::function<void()> action, QWidget* parent)
{
    QPushButton* button = ShellPainting::button(title, primary, parent);
    // The button is also the context object, so the connection and the action it holds go when the
    // button is destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        // An empty std::function would throw when called, so a button without an action just does
        // nothing.
        if (action)
            action();
    });
    return button;
}

} // namespace

QAbstractButton* primary(
    const QString& title, const QString&, std::function<void()> action, QWidget* parent)
{
    return make(title, true, std::move(action), parent);
}

QAbstractButton* ghost(
    const QString& title, const QString&, std::function<void()> action, QWidget* parent)
{
    return make(title, false, std::move(action), parent);
}

} // namespace SpaceButtons
