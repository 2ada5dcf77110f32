#pragma once

#include <QAbstractButton>
#include <QColor>

// A plain button that is one system symbol, for the small actions of the space map.
class SpaceSymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    SpaceSymbolButton(const QString& symbol, qreal points, const QColor& color, const QString& help,
        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal points_;
    QColor color_;
};
