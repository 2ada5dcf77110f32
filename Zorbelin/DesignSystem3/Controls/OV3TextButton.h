#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

class OV3Overflow;

// A button that is only its text, drawn as a link: no bezel, a pointing hand, the text a
// little brighter while pressed. It may lead with a symbol, which can be turned about its
// centre (a disclosure's chevron).
class OV3TextButton : public QAbstractButton
{
    Q_OBJECT
public:
    OV3TextButton(
        const QString& text, const QFont& font, const QColor& colour, QWidget* parent = nullptr);

    // The symbol before the text, at its own size and weight, `gap` points from the text.
    void setLeadingSymbol(const QString& name, qreal pointSize, QFont::Weight weight, qreal gap);
    QString leadingSymbol() const { return symbol_; }
    // Clockwise, in degrees.
    void setSymbolRotation(qreal degrees);
    qreal symbolRotation() const { return rotation_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal symbolWidth() const;

    QColor colour_;
    QString symbol_;
    qreal symbolSize_ = 0;
    QFont::Weight symbolWeight_ = QFont::Normal;
    qreal gap_ = 0;
    qreal rotation_ = 0;
    // Lays the focus ring round the text, beyond the button's rectangle.
    OV3Overflow* ring_ = nullptr;
};
