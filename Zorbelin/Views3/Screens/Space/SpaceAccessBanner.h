#pragma once

#include <QString>

#include <functional>

class QWidget;

// The Full Disk Access invitation above the results.
namespace SpaceAccessBanner
{

QWidget* make(const QString& message, std::function<void()> onGrantAccess, QWidget* parent);

} // namespace SpaceAccessBanner
