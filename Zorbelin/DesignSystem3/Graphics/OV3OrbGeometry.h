#pragma once

#include <QPointF>

#include <optional>

// Where the parts of an orb go for a size and a pointer offset. Unit points are fractions
// of the sphere's side from its top-left corner; offsets are in points, positive down.
struct OV3OrbGeometry {
    double glowBlur = 0;
    double glowDrop = 0;
    double glowOpacity = 0;
    // How far the sphere travels for a full pointer offset.
    double travel = 0;
    QPointF sphereOffset;
    QPointF lightCentre;
    // The shade on the side away from the pointer; none while the pointer is centred.
    std::optional<QPointF> counterShadeCentre;
    // Against the sphere's own movement, so the symbol seems to sit deeper.
    QPointF symbolOffset;

    // With parallaxOn false the pointer offset is ignored entirely.
    static OV3OrbGeometry make(double size, QPointF parallax, bool parallaxOn);
};

// The 3-D icon tile's corner and the shadow its whole tile casts.
struct OV3Icon3DGeometry {
    double cornerRadius = 0;
    double shadowRadius = 0;
    double shadowOffset = 0;

    static OV3Icon3DGeometry make(double size);
};
