#pragma once

#include <QList>
#include <QWidget>

class AppState;
class OV3Button;
class OV3TaskCard;
class QStackedLayout;
class QVBoxLayout;
class SmartCareOrchestrator;
struct ScreenContext;

// What the check found: the hero with the safe clean, the junk, duplicates and privacy
// cards, and the rows left to the user; before any tile has finished, the empty state with
// the check's button. It changes nothing itself: every action navigates or starts a check.
class ResultsScreen3 : public QWidget
{
    Q_OBJECT
public:
    ResultsScreen3(AppState& app, SmartCareOrchestrator& orchestrator, QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    bool showsEmptyState() const;
    QString heroTitle() const;
    QList<OV3TaskCard*> cards() const { return cards_; }
    // The manual rows' "Przejrzyj" buttons, top to bottom.
    QList<OV3Button*> rowButtons() const { return rowButtons_; }
    OV3Button* cleanButton() const { return clean_; }
    OV3Button* emptyButton() const { return emptyButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeEmptyState();
    void rebuild();

    AppState& app_;
    SmartCareOrchestrator& orchestrator_;
    QStackedLayout* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* page_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QList<OV3TaskCard*> cards_;
    QList<OV3Button*> rowButtons_;
    OV3Button* clean_ = nullptr;
    OV3Button* emptyButton_ = nullptr;
    QString heroTitle_;
};
