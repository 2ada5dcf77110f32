#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// Fixed text that wraps onto as many lines as it needs and is never cut, with the extra
// line spacing and letter tracking the typography asks for (QLabel has neither). Its
// height follows its width.
class ObText : public QWidget
{
    Q_OBJECT
public:
    struct Style {
        QFont font;
        QColor colour;
        // Points added between lines.
        double lineSpacing = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    ObText(const QString& text, Style style, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    int lineCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Each line's text start, length and natural width at the given width.
    struct Line {
        int start;
        int length;
        double width;
    };
    QList<Line> layoutLines(double width) const;
    double lineHeight() const;

    QString text_;
    Style style_;
};
