#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

// What one tooltip shows and where its source lies, in the window's coordinates (origin
// at the content's top-left corner).
struct OVInstantTooltipPayload {
    QUuid id;
    QString title;
    std::optional<QString> message;
    QRectF sourceFrame;
    double preferredWidth = 320;

    bool operator==(const OVInstantTooltipPayload&) const = default;
};

// The one tooltip of a window. Sources write current themselves; each clears only its own.
class OVInstantTooltipCenter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<OVInstantTooltipPayload>& current() const { return current_; }
    void setCurrent(const OVInstantTooltipPayload& payload);
    // Clears the bubble when it is the given source's; otherwise leaves it.
    void hide(const QUuid& id);

    // The bubble's width in a host layer of the given width.
    static double bubbleWidth(double preferredWidth, double layerWidth);
    // The bubble's offset from the host layer's top-left corner: below the source, flipped
    // above it near the bottom, kept 14 pt from the edges (left and top win).
    static QPointF offset(const OVInstantTooltipPayload& payload, double bubbleWidth, QSizeF layer);

Q_SIGNALS:
    void currentChanged();

private:
    std::optional<OVInstantTooltipPayload> current_;
};
