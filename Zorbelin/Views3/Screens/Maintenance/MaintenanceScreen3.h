#pragma once

#include "Views3/Screens/Maintenance/MaintenanceScreenState.h"

#include <QList>
#include <QWidget>

class MaintenanceInternetCard;
class MaintenanceRow;
class OV3Button;
class OV3TextBlock;
class ScreenPage;
struct ScreenContext;

// The maintenance screen: the header with the run-all button, the notice about maintenance,
// the internet card and one row per task. What it shows comes from its
// MaintenanceScreenState; its controls only call that state's actions.
class MaintenanceScreen3 : public QWidget
{
    Q_OBJECT
public:
    explicit MaintenanceScreen3(
        MaintenanceScreenState::Services services, QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    MaintenanceScreenState& state() const { return *state_; }
    OV3Button* runAllButton() const { return runAll_; }
    MaintenanceInternetCard* internetCard() const { return internet_; }
    const QList<MaintenanceRow*>& rows() const { return rows_; }
    ScreenPage* page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    MaintenanceScreenState* state_;
    ScreenPage* page_ = nullptr;
    OV3Button* runAll_ = nullptr;
    // Why the run-all button is greyed, when it is.
    OV3TextBlock* runAllHint_ = nullptr;
    MaintenanceInternetCard* internet_ = nullptr;
    QList<MaintenanceRow*> rows_;
    bool appeared_ = false;
};
