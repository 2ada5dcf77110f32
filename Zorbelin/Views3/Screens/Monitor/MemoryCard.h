#pragma once

#include "Models/MemoryReading.h"
#include "Views3/Screens/Monitor/MonitorCardButton.h"

class AppListPill;
class OV3Legend;
class OV3ScanRing;
class OV3StorageBar;
class OV3TextBlock;

// The memory of the resources screen: a ring of the used share, the used and total amounts
// with the memory situation in words, the bar and legend of its parts, and the pill of its
// application list. Given an action, the whole card is its button.
class MemoryCard : public MonitorCardButton
{
    Q_OBJECT
public:
    explicit MemoryCard(QWidget* parent = nullptr);

    void setMemory(const MemoryReading& memory);

    OV3ScanRing* ring() const { return ring_; }
    OV3StorageBar* bar() const { return bar_; }
    AppListPill* listPill() const { return pill_; }
    QString percentText() const;
    QString headerText() const;
    // The header warns in a semibold type of the warning colour.
    bool headerWarns() const;

private:
    std::optional<MemoryReading> memory_;
    OV3ScanRing* ring_;
    OV3TextBlock* percent_;
    OV3TextBlock* header_;
    OV3TextBlock* warning_;
    OV3StorageBar* bar_;
    OV3Legend* legend_;
    AppListPill* pill_;
};
