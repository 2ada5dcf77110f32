/*
 * Shows runs of text, some emphasised, as one wrapped paragraph. layOut() is the common step: it
 * joins the runs, gives each its format and breaks the lines for a width. Height, line list and
 * painting each lay out afresh, so no stored layout has to be kept up to date. Setters that can
 * change the height call updateGeometry() as well as update(); the alignment needs only a repaint.
 */
#include "DesignSystem3/Surfaces/OV3StyledText.h"

#include "DesignSystem3/Painting/OV3Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>

QString ov3PlainText(const OV3TextRuns& runs)
{
    QString text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

// The result of one layout pass; height covers the lines and the leading between them.
struct OV3StyledText::Layout {
    std::unique_ptr<QTextLayout> text;
    qreal height = 0;
};

OV3StyledText::OV3StyledText(const OV3TextRuns& runs, const OV3Font& font, const QColor& color,
    const QColor& emphasisColor, QWidget* parent)
    : QWidget(parent)
    , runs_(runs)
    , font_(font)
    , color_(color)
    , emphasisColor_(emphasisColor)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth(), as the wrapped height depends on the width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text());
}

void OV3StyledText::setRuns(const OV3TextRuns& runs)
{
    if (runs == runs_)
        return;
    runs_ = runs;
    setAccessibleName(text());
    updateGeometry();
    update();
}

void OV3StyledText::setLineSpacing(qreal extra)
{
    lineSpacing_ = extra;
    updateGeometry();
    update();
}

void OV3StyledText::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void OV3StyledText::layOut(Layout& layout, qreal width) const
{
    layout.text
        = std::make_unique<QTextLayout>(OV3Typography::withPolishBreaks(text()), font_.font);
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    // Formats refer to the text by offset, so withPolishBreaks() has to keep its length. Runs of 5
    // and 3 characters get the ranges 0 to 4 and 5 to 7.
    for (const auto& run : runs_) {
        QTextCharFormat format;
        format.setForeground(run.emphasised ? emphasisColor_ : color_);
        if (run.emphasised)
            format.setFontWeight(QFont::Bold);
        formats.append({ start, int(run.text.size()), format });
        start += int(run.text.size());
    }
    layout.text->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.text->setTextOption(option);
    const qreal leading = QFontMetricsF(font_.font).leading() + lineSpacing_;
    layout.text->beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.text->createLine();
        if (!line.isValid())
            break;
        // A width of zero or less is laid out as 1.
        line.setLineWidth(std::max<qreal>(1, width));
        // Leading goes only between lines: three lines of 18 with a leading of 2 give a height of
        // 58.
        if (y > 0)
            y += leading;
        line.setPosition({ 0, y });
        y += line.height();
    }
    layout.text->endLayout();
    layout.height = y;
}

QStringList OV3StyledText::linesForWidth(qreal width) const
{
    Layout layout;
    layOut(layout, width);
    QStringList lines;
    const QString all = text();
    for (int i = 0; i < layout.text->lineCount(); ++i) {
        const QTextLine line = layout.text->lineAt(i);
        // The layout's offsets are applied to the text as given, without the substituted breaks;
        // this too relies on equal lengths.
        lines << all.mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

int OV3StyledText::heightForWidth(int width) const
{
    Layout layout;
    layOut(layout, width);
    return int(std::ceil(layout.height));
}

QSize OV3StyledText::sizeHint() const
{
    // A nominal width; the real height comes from heightForWidth() once the width is known.
    const int width = 480;
    return { width, heightForWidth(width) };
}

QSize OV3StyledText::minimumSizeHint() const
{
    return { 0, heightForWidth(std::max(width(), 1)) };
}

void OV3StyledText::paintEvent(QPaintEvent*)
{
    Layout layout;
    layOut(layout, width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Lines are laid out leading-aligned; centring or trailing moves each line on its own.
    for (int i = 0; i < layout.text->lineCount(); ++i) {
        // In a width of 100, a line of 60 moves by 20 when centred and by 40 when trailing.
        QTextLine line = layout.text->lineAt(i);
        qreal shift = 0;
        if (alignment_ & Qt::AlignHCenter)
            shift = (width() - line.naturalTextWidth()) / 2;
        else if (alignment_ & Qt::AlignRight)
            shift = width() - line.naturalTextWidth();
        line.draw(&painter, { shift, 0 });
    }
}
