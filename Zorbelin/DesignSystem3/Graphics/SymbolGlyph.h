#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

// One system symbol drawn in a fixed box: at its point size, in a colour, optionally on a
// filled circle of the box's size.
class SymbolGlyph : public QWidget
{
    Q_OBJECT
public:
    SymbolGlyph(
        const QString& name, qreal pointSize, const QColor& color, QWidget* parent = nullptr);

    // A circle of `diameter` filled with `fill` behind the symbol; the box grows to it.
    void setCircle(qreal diameter, const QColor& fill);
    void setWeight(QFont::Weight weight);
    void setSymbol(const QString& name, const QColor& color);
    // Widens the box without growing the symbol (a column of symbols lines up so).
    void setBoxWidth(qreal width);

    const QString& symbol() const { return name_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    qreal pointSize_;
    QColor color_;
    QFont::Weight weight_ = QFont::Normal;
    std::optional<QColor> circle_;
    qreal diameter_ = 0;
    qreal boxWidth_ = 0;
};
