#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class SpaceScreenModel;
class SpaceSymbolButton;

// The search field over the folder list, with the result count and the clear button shown
// while something is typed.
class SpaceSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit SpaceSearchBar(SpaceScreenModel& model, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QLabel* count() const { return count_; }
    SpaceSymbolButton* clearButton() const { return clear_; }

    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpaceScreenModel& model_;
    QLineEdit* field_;
    QLabel* count_;
    SpaceSymbolButton* clear_;
};
