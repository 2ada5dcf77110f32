#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "Models/ProcessEntries.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class MonitorBar;
class OV3Button;
class OV3TextBlock;
class QVBoxLayout;

// One application list of the resources screen in its glass card: the waiting line while
// the list is empty, else a row per entry (icon, name, value, a bar against the first row,
// and a quit button where the entry may be quit) and a footer. The card keeps no entries of
// its own: the screen hands it the monitor's list at each publish.
class AppListCard : public OV3GlassCard
{
    Q_OBJECT
public:
    enum class Kind { cpu, memory };

    struct Row {
        QString id;
        QString name;
        std::optional<QString> iconPath;
        // The memory list's second line; empty in the processor list.
        QString detail;
        QString value;
        double barRatio = 0;
        bool canQuit = false;
        QString quitHelp;
        QString accessibleName;
        bool operator==(const Row&) const = default;
    };
    static QList<Row> rowsOf(const QList<ProcessCPUEntry>& entries);
    static QList<Row> rowsOf(const QList<ProcessMemoryEntry>& entries);

    // `onQuit` gets the row's index in the last rows handed in.
    AppListCard(Kind kind, std::function<void(int)> onQuit, QWidget* parent = nullptr);

    // Builds the rows anew only when they changed; the focus stays on the quit button of
    // the same application.
    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return rows_; }

    // Empty while rows are shown.
    QString waitingText() const;
    // Empty while the list waits.
    QString footerText() const;
    // The row's quit button, none where the entry may not be quit.
    OV3Button* quitButton(int row) const;
    MonitorBar* bar(int row) const;
    QWidget* rowWidget(int row) const;
    // The quit buttons in reading order, for the screen's Tab chain.
    QList<QWidget*> focusChain() const;

Q_SIGNALS:
    void rebuilt();

private:
    QWidget* makeRow(int index, const Row& row);
    QWidget* makeWaiting();

    Kind kind_;
    std::function<void(int)> onQuit_;
    bool built_ = false;
    QList<Row> rows_;
    QVBoxLayout* body_;
    QList<QWidget*> rowWidgets_;
    QList<OV3Button*> quitButtons_;
    QList<MonitorBar*> bars_;
    OV3TextBlock* waiting_ = nullptr;
    OV3TextBlock* footer_ = nullptr;
};
