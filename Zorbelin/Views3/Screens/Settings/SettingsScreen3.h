#pragma once

#include "DesignSystem3/Controls/OV3Badge.h"
#include "Views3/Screens/Settings/SettingsScreenState.h"

#include <QList>
#include <QWidget>

#include <optional>

class OV3Row;
class OV3TextBlock;
class OV3Toggle;
class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class ScreenPage;
class SettingsHistoryRow;
struct ScreenContext;

// The settings: a scrolling page of titled cards (general, notifications, disk access,
// privacy, the cleanup history while there is one, help) and a footer line. It only shows
// its SettingsScreenState and forwards the clicks to it.
class SettingsScreen3 : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsScreen3(SettingsScreenState::Services services, QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    SettingsScreenState& state() const { return *state_; }
    ScreenPage* page() const { return page_; }

    OV3Toggle* launchToggle() const { return launch_; }
    OV3Row* versionRow() const { return versionRow_; }
    // The update row's status text, shown or not, and its button or link, if any.
    OV3TextBlock* updateStatus() const { return updateStatus_; }
    QAbstractButton* updateButton() const { return updateButton_; }
    OV3Row* accessRow() const;
    QAbstractButton* unlockButton() const { return unlock_; }
    OV3Row* serviceRow() const { return serviceRow_; }
    QWidget* historyGroup() const { return historyGroup_; }
    QList<SettingsHistoryRow*> historyRows() const;
    // The focusable controls in reading order, as Tab visits them.
    QList<QWidget*> tabChain() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* group(const QString& title, const QList<QWidget*>& content);
    OV3Row* row(const QString& symbol, const QString& title, const QString& detail,
        std::optional<std::pair<QString, OV3BadgeKind>> badge, bool divider, QWidget* end);
    QWidget* note(const QString& text);
    QList<QWidget*> generalCard();
    QList<QWidget*> notificationsCard();
    QList<QWidget*> accessCard();
    QList<QWidget*> telemetryCard();
    QList<QWidget*> historyCard();
    QList<QWidget*> helpCard();
    QWidget* footer();

    void refresh();
    void rebuildUpdateEnd();
    void rebuildHistory();
    void orderTabs();

    SettingsScreenState* state_;
    ScreenPage* page_ = nullptr;
    QVBoxLayout* column_ = nullptr;

    OV3Toggle* launch_ = nullptr;
    OV3Row* versionRow_ = nullptr;
    QHBoxLayout* updateEnd_ = nullptr;
    std::optional<SettingsScreenState::UpdateRow> shownUpdateRow_;
    OV3TextBlock* updateStatus_ = nullptr;
    QAbstractButton* updateButton_ = nullptr;
    QList<OV3Toggle*> toggles_;
    OV3Row* accessGranted_ = nullptr;
    OV3Row* accessMissing_ = nullptr;
    QAbstractButton* unlock_ = nullptr;
    QWidget* historyGroup_ = nullptr;
    QVBoxLayout* historyList_ = nullptr;
    std::optional<QList<SettingsScreenState::HistoryRow>> shownHistory_;
    OV3Row* serviceRow_ = nullptr;
};
