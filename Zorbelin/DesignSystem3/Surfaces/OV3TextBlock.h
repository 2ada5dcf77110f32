#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class OVInstantTooltipBinding;
class QFontMetricsF;

// A run of plain text in a design font that wraps at word boundaries, with optional extra
// space between lines and an optional line limit (the last line kept then ends with an
// ellipsis). Text from outside is never read as markup.
class OV3TextBlock : public QWidget
{
    Q_OBJECT
public:
    OV3TextBlock(
        const QString& text, const OV3Font& font, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    const OV3Font& designFont() const { return font_; }
    // 0 means as many lines as the text needs.
    void setMaxLines(int lines);
    // Where the last line kept under the limit is shortened: at its end (the default), or in
    // its middle, where a name or a path keeps its start and its end.
    void setElideMode(Qt::TextElideMode mode);
    // A path shortened in its middle keeps its last name whole, while that name fits: cut
    // anywhere, a long path could lose the very name that tells one row from the next.
    void setKeepsLastName(bool keeps);
    // For a single line (a limit of one), or a line for each paragraph (as many as the
    // limit): the text is first made smaller, down to this share of its size, and only elided
    // beyond that. The lines keep the height of the full size.
    void setMinimumScale(qreal scale);
    void setLineSpacing(qreal extra);
    // Extra space between letters in points.
    void setTracking(qreal tracking);
    // Where each line sits across the width: leading (the default), centred or trailing.
    void setAlignment(Qt::Alignment alignment);

    // The lines as drawn at a width, the last one elided when the limit cuts the text.
    QStringList linesForWidth(qreal width) const;
    QStringList lines() const { return linesForWidth(width()); }
    bool isTruncated() const;
    // While the text is cut, hovering it shows the whole text in a tooltip.
    void setWholeTextTooltip(bool shows);
    // The tooltip's text while one is shown for a cut text, else empty.
    QString wholeTextTooltip() const;
    // For a single line (a path, say): the mouse selects a run of it, a double click all of
    // it, and the copy shortcut puts the selection on the clipboard. Where the line is
    // shortened in the middle, a selection across the ellipsis takes what it stands for.
    void setSelectable(bool selectable);
    bool isSelectable() const { return selectable_; }
    // The selected part of the whole text, empty without a selection.
    QString selectedText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void changed();
    void refreshTooltip();
    QString shownLine() const;
    void selectAll();
    // Where a line of the advance starts at the block's width.
    qreal shownLineX(qreal advance) const;
    // The place between two characters of the shown line nearest to `x`.
    qsizetype shownIndexAt(qreal x) const;
    // A place in the shown line as a place in the whole text.
    qsizetype wholeIndex(qsizetype shown) const;
    QString elided(const QFontMetricsF& metrics, const QString& text, qreal width) const;
    qreal naturalWidth() const;
    struct Wrapped {
        qreal width = 0;
        QStringList lines;
        // The limit cut the text.
        bool cut = false;
        // The font the lines are set in: the design font, or smaller on a single line.
        QFont font;
        // A line's advance, from the kept shaped lines.
        qreal advance(qsizetype line) const;
    };
    const Wrapped& wrappedAt(qreal width) const;
    // Where the text is drawn at the block's width.
    QRect inked() const;
    // Whether the text now gives every answer the layouts had of the one before: the heights
    // at the widths they asked, and the natural width when they asked for it.
    bool answersAsBefore(const std::vector<Wrapped>& told, std::optional<qreal> toldWidth) const;
    QFont fontAt(qreal width) const;
    Wrapped wrap(qreal width) const;

    QString text_;
    OV3Font font_;
    QColor color_;
    int maxLines_ = 0;
    Qt::TextElideMode elide_ = Qt::ElideRight;
    bool keepsLastName_ = false;
    qreal minimumScale_ = 1;
    qreal lineSpacing_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    // Layouts ask for the height at the same few widths again and again, and each answer
    // shapes the whole text; the answers are kept until the text or its font changes.
    mutable std::vector<Wrapped> wrapped_;
    mutable std::optional<qreal> naturalWidth_;
    // An answer was dropped from the ones kept since the text last changed, so what the
    // layouts were told is no longer all known.
    mutable bool forgotten_ = false;
    bool wholeTextTooltip_ = false;
    bool selectable_ = false;
    // The selection's two ends as places in the shown line.
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    OVInstantTooltipBinding* tooltip_ = nullptr;
};
