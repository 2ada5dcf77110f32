#pragma once

#include <QWidget>

// A sentence in at most two lines: it wraps, then shrinks down to 80 % of its size, and only
// then is the rest cut.
class GuideInstructionText : public QWidget
{
    Q_OBJECT
public:
    GuideInstructionText(const QString& text, double points, QWidget* parent = nullptr);

    QString text() const { return text_; }
    // The size the text is drawn at in the current width.
    double fittedPoints() const;
    // The lines drawn in the current width, the last one cut when nothing fits.
    QStringList lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontAt(double points) const;
    QStringList wrap(const QFont& font, double width) const;

    QString text_;
    double points_;
};
