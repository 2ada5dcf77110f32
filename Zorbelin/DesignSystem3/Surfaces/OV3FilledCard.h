#pragma once

#include <QColor>
#include <QWidget>

// A card of one flat fill in a rectangle of continuous corners, without shadow or highlight,
// optionally outlined by the glass hairline laid inside its edge. What sits on it is the
// owner's: the card sets no layout of its own.
class OV3FilledCard : public QWidget
{
    Q_OBJECT
public:
    OV3FilledCard(const QColor& fill, qreal radius, QWidget* parent = nullptr);

    QColor fill() const { return fill_; }
    qreal radius() const { return radius_; }
    void setBordered(bool bordered);
    bool isBordered() const { return bordered_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    qreal radius_;
    bool bordered_ = false;
};
