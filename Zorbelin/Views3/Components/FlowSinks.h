#pragma once

#include "DesignSystem3/Overlays/OV3ToastItem.h"

#include <QPointer>
#include <QString>

class AppLogger;
class OV3ToastCenter;

// What a flow's ending reaches beyond its screen: the toast centre and the log live as long
// as the main window or the process, so a flow can finish after its screen has been left,
// and one that ends after them says nothing.
struct FlowSinks {
    QPointer<OV3ToastCenter> toasts;
    QPointer<AppLogger> logger;
    // The log lines' category.
    QString category;

    void log(const QString& message) const;
    void toast(OV3ToastItem item) const;
    void toast(const QString& title, const QString& message) const;
};
