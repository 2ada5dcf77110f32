#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// The thin capsule under a card's figures: a faint track and a gradient fill as long as the
// fraction, never shorter than a stub so an empty bar is still seen.
class MenuBarBar3 : public QWidget
{
    Q_OBJECT
public:
    explicit MenuBarBar3(QWidget* parent = nullptr);

    void setFill(double fraction, const QList<QColor>& colors);
    double fraction() const { return fraction_; }
    const QList<QColor>& colors() const { return colors_; }
    QSize sizeHint() const override { return { 100, 7 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_ = 0;
    QList<QColor> colors_;
};
