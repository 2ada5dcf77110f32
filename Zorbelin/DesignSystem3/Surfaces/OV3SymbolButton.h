#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <optional>

// A plain button that is only a system symbol in a frame of its own, clickable over the
// whole frame (close controls of toasts and modals).
class OV3SymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    OV3SymbolButton(const QString& symbol, qreal pointSize, QFont::Weight weight,
        const QColor& color, QSize frame, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QColor color() const { return color_; }
    // A disc filling the frame behind the symbol; none by default.
    void setDisc(const QColor& fill);
    std::optional<QColor> disc() const { return disc_; }
    QSize sizeHint() const override { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    qreal pointSize_;
    QFont::Weight weight_;
    QColor color_;
    QSize frame_;
    std::optional<QColor> disc_;
};
