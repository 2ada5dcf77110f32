#pragma once

#include <QString>

class OV3TextBlock;
class QWidget;

// The small spinner with its text that stands where a start button waits for its run.
QWidget* maintenanceProgress(const QString& text, OV3TextBlock** label = nullptr);
