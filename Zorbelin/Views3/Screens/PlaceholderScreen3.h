#pragma once

#include "Models/OV3Screen.h"

#include <QWidget>

// Stands in for a screen whose subsystem has not joined the application yet: its title and
// a short note, so the screen switch and the navigation around it can be used.
class PlaceholderScreen3 : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderScreen3(OV3Screen screen, QWidget* parent = nullptr);

    OV3Screen screen() const { return screen_; }

private:
    OV3Screen screen_;
};
