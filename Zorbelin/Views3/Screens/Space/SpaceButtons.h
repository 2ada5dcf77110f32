#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// The push buttons of the space map, in the two kinds it uses.
namespace SpaceButtons
{

QAbstractButton* primary(
    const QString& title, const QString& symbol, std::function<void()> action, QWidget* parent);
QAbstractButton* ghost(
    const QString& title, const QString& symbol, std::function<void()> action, QWidget* parent);

} // namespace SpaceButtons
