#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class OV3FrameTimer;

// Three rings that grow out of the orb and fade, 0.75 s apart, each in 2.2 s; drawn from the
// time alone, so they keep no state. Decoration only.
class ScanPulses : public QWidget
{
    Q_OBJECT
public:
    ScanPulses(const QColor& color, qreal diameter, QWidget* parent = nullptr);

    void setClock(std::function<qint64()> clock);
    bool isMoving() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    qreal diameter_;
    std::function<qint64()> clock_;
    OV3FrameTimer* frames_;
};

// The bytes found so far in the large counter face.
class ScanCounter : public QWidget
{
    Q_OBJECT
public:
    explicit ScanCounter(QWidget* parent = nullptr);

    void setBytes(double bytes);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
