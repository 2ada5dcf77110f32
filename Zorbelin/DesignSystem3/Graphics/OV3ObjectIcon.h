#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QWidget>

#include <optional>

class OV3ObjectIconLoader;
class OV3Overflow;

// The real icon of a file, folder or bundle, as the file manager shows it. Until it has
// loaded (or when there is nothing on disk), a 3-D tile with the caller's symbol stands in,
// or, without a symbol, a tile with the object's initials. The icon loads while the view is
// shown; a view that leaves the screen or changes its path drops the load it had started.
class OV3ObjectIcon : public QWidget
{
    Q_OBJECT
public:
    // The loader is taken over; a default one (global pool, shared cache) when none is given.
    OV3ObjectIcon(std::optional<QString> path, const QString& name, qreal size,
        std::optional<QString> fallbackSymbol, OV3::IconStyle fallbackStyle,
        QWidget* parent = nullptr, OV3ObjectIconLoader* loader = nullptr);

    void setPath(std::optional<QString> path);
    // The name whose initials the fallback tile shows.
    void setName(const QString& name);
    const std::optional<QString>& path() const { return path_; }
    // Whether the real icon is shown (rather than a fallback).
    bool showsImage() const;

    QSize sizeHint() const override;
    // The initials tile alone, in rect (a square).
    static void paintInitials(QPainter& painter, const QRectF& rect, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintBody(QPainter& painter, const QRectF& rect) const;

    std::optional<QString> path_;
    QString name_;
    qreal size_;
    std::optional<QString> fallbackSymbol_;
    OV3::IconStyle fallbackStyle_;
    OV3ObjectIconLoader* loader_;
    OV3Overflow* overflow_;
};
