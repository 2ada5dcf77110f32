#pragma once

#include <QColor>
#include <QString>
#include <QUuid>

// One chip of the scan card's metric row: a tinted symbol and a value the caller has
// already formatted. Each chip is told apart by an identifier made with it.
struct OV3ScanMetric {
    QUuid id;
    QString icon;
    QString value;
    QColor tint;

    OV3ScanMetric(const QString& icon, const QString& value, const QColor& tint)
        : id(QUuid::createUuid())
        , icon(icon)
        , value(value)
        , tint(tint)
    {
    }
};
