#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

// The picture book of the design system: every component in every kind and state, drawn
// into <family>-<name>.png in the screenshots folder for people to look at. Each family of
// components registers its shots from a file of its own (see ControlsGallery.cpp):
//
//     static const GalleryFamily buttons(QStringLiteral("button"), [] {
//         return std::vector<GalleryShot> { ... };
//     });
struct GalleryShot {
    QString name;
    // Makes the component; it is placed at its size hint, or at `width` when that is set.
    std::function<QWidget*()> make;
    // Puts the placed component in its state (hovered, pressed, disabled, focused…).
    std::function<void(QWidget*)> state = {};
    // The system symbols it draws, which must all resolve.
    QStringList symbols = {};
    int width = -1;
};

struct GalleryFamily {
    GalleryFamily(QString name, std::function<std::vector<GalleryShot>()> shots);

    QString name;
    std::function<std::vector<GalleryShot>()> shots;

    static const std::vector<const GalleryFamily*>& all();
};

// Room left around a component in its picture, for shadows and glows.
inline constexpr int galleryMargin = 28;
