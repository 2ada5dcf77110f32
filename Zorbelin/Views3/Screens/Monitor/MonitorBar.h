#pragma once

#include <QWidget>

// A share drawn as a capsule: the grey track, and over it from the left a cyan-to-blue fill
// never narrower than `minimumFill`, so a small share still shows, and never beyond the
// track. The fans and the application lists draw their shares with it.
class MonitorBar : public QWidget
{
    Q_OBJECT
public:
    MonitorBar(double ratio, qreal minimumFill, QWidget* parent = nullptr);

    static qreal fillWidth(qreal trackWidth, double ratio, qreal minimumFill);

    double ratio() const { return ratio_; }
    void setRatio(double ratio);
    qreal filledWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double ratio_;
    qreal minimumFill_;
};
