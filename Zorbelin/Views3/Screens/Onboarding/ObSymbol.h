#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// One system symbol at a point size, weight and colour, in the box the symbol takes.
class ObSymbol : public QWidget
{
    Q_OBJECT
public:
    ObSymbol(const QString& name, double points, QFont::Weight weight, const QColor& colour,
        QWidget* parent = nullptr);

    QString name() const { return name_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double points_;
    QFont::Weight weight_;
    QColor colour_;
};
