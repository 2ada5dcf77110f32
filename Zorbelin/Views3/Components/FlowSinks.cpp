/*
 * Passes a flow's log lines and toasts to whichever sink still exists; a QPointer turns null once
 * its object is destroyed, so the message is dropped.
 */
#include "Views3/Components/FlowSinks.h"

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/Core/AppLogger.h"

void FlowSinks::log(const QString& message) const
{
    if (logger)
        logger->write(QStringLiteral("INFO"), category, message);
}

void FlowSinks::toast(OV3ToastItem item) const
{
    if (toasts)
        toasts->show(std::move(item));
}

void FlowSinks::toast(const QString& title, const QString& message) const
{
    toast(OV3ToastItem(title, message));
}
