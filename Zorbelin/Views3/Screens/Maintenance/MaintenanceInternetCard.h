#pragma once

#include "Models/DiagnozaInternetu.h"
#include "Models/WynikNaprawy.h"

#include <QWidget>

#include <optional>

class MaintenanceScreenState;
class OV3Button;
class OV3TextBlock;
class QVBoxLayout;

// The maintenance screen's "Napraw internet" card: its header with the check button or the
// progress line, and under it the result of the last repair, the report of the last check
// with its repair steps, or the idle hint. What it shows comes from the screen's state; its
// controls only call it.
class MaintenanceInternetCard : public QWidget
{
    Q_OBJECT
public:
    explicit MaintenanceInternetCard(MaintenanceScreenState& state, QWidget* parent = nullptr);

    OV3Button* headerButton() const { return headerButton_; }
    QWidget* progress() const { return progress_; }
    OV3TextBlock* progressText() const { return progressText_; }
    QWidget* body() const { return body_; }

private:
    // What the body is built from; it is built anew only when this changes.
    struct Shown {
        std::optional<DiagnozaInternetu> diagnoza;
        std::optional<WynikNaprawy> wynik;
        bool sprawdzam = false;
        bool naprawiam = false;
        bool zadanie = false;
        std::optional<KrokNaprawy> potwierdzany;
        bool operator==(const Shown&) const = default;
    };

    void refresh();
    void rebuildBody();
    QWidget* afterRepair(const WynikNaprawy& wynik);
    QWidget* report(const DiagnozaInternetu& diagnoza);
    QWidget* reportRow(const WpisDiagnozy& wpis);
    QWidget* safeSteps(const DiagnozaInternetu& diagnoza);
    QWidget* riskySteps(const DiagnozaInternetu& diagnoza);
    QWidget* riskyStep(KrokNaprawy krok);

    MaintenanceScreenState& state_;
    OV3Button* headerButton_ = nullptr;
    QWidget* progress_ = nullptr;
    OV3TextBlock* progressText_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    std::optional<Shown> shown_;
};
