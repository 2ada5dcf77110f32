#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QWidget>

// Plain stand-ins for the design system's orb and icon tile until those land; each takes
// the arguments its component will, so swapping is one line per use.

// A sphere in the orb style's gradient carrying a symbol; it stands still.
class ObOrb : public QWidget
{
    Q_OBJECT
public:
    ObOrb(OV3::OrbStyle style, double size, const QString& symbol, double iconScale,
        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OV3::OrbStyle style_;
    double size_;
    QString symbol_;
    double iconScale_;
};

// A rounded tile in the icon style's colours carrying a symbol.
class ObIconTile : public QWidget
{
    Q_OBJECT
public:
    ObIconTile(OV3::IconStyle style, double size, const QString& symbol, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OV3::IconStyle style_;
    double size_;
    QString symbol_;
};
