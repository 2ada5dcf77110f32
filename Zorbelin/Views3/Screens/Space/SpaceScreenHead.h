#pragma once

#include <QString>

class QWidget;

// The screen's heading: the eyebrow, the title and the line under it.
namespace SpaceScreenHead
{

QWidget* make(
    const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent);

} // namespace SpaceScreenHead
