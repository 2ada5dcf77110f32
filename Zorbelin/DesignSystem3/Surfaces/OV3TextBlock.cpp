#include "DesignSystem3/Surfaces/OV3TextBlock.h"

#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3ShapedText.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Painting/OV3Typography.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

OV3TextBlock::OV3TextBlock(
    const QString& text, const OV3Font& font, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , font_(font)
    , color_(color)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OV3TextBlock::changed()
{
    wrapped_.clear();
    naturalWidth_.reset();
    forgotten_ = false;
    anchor_ = cursor_ = 0;
    updateGeometry();
    update();
    refreshTooltip();
}

void OV3TextBlock::setWholeTextTooltip(bool shows)
{
    wholeTextTooltip_ = shows;
    refreshTooltip();
}

void OV3TextBlock::refreshTooltip()
{
    const bool cut = wholeTextTooltip_ && isTruncated();
    if (cut && !tooltip_) {
        // Hovering must reach the block for its tooltip; clicks still go to what holds it.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        tooltip_ = ovInstantTooltip(this, text_, std::nullopt, 320);
    } else if (cut) {
        tooltip_->setTexts(text_, std::nullopt);
    } else if (tooltip_) {
        delete tooltip_;
        tooltip_ = nullptr;
        setAccessibleDescription({});
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QString OV3TextBlock::wholeTextTooltip() const
{
    return tooltip_ ? tooltip_->source().title() : QString();
}

void OV3TextBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Another width may shorten the line elsewhere, so its places no longer hold.
    if (event->size().width() != event->oldSize().width())
        anchor_ = cursor_ = 0;
    refreshTooltip();
}

void OV3TextBlock::setText(const QString& text)
{
    if (text == text_)
        return;
    // What the layouts were told of the old text: a new text that answers every question
    // they asked the same (a live figure whose digits change, say) is only drawn again, with
    // no layout pass over the screen for it.
    const bool selected = anchor_ != cursor_;
    // A hidden block draws nothing: where its text stood is not worked out for it (a warning
    // kept in step with the plain text beside it, say).
    const bool drawn = isVisible();
    const QRect inkedBefore = drawn ? inked() : QRect();
    const std::vector<Wrapped> told = std::move(wrapped_);
    const std::optional<qreal> toldWidth = naturalWidth_;
    const bool toldAll = !forgotten_;
    text_ = text;
    wrapped_.clear();
    naturalWidth_.reset();
    forgotten_ = false;
    anchor_ = cursor_ = 0;
    if (!toldAll || !answersAsBefore(told, toldWidth)) {
        updateGeometry();
        update();
    } else if (selected) {
        update();
    } else if (drawn) {
        // Only where the old text or the new one is drawn: a short figure in a wide block
        // leaves the rest of the block, and what lies under it, as it is.
        update(inkedBefore.united(inked()));
    }
    refreshTooltip();
}

QRect OV3TextBlock::inked() const
{
    const Wrapped& wrapped = wrappedAt(width());
    const QFontMetricsF metrics(wrapped.font);
    // Glyphs may reach a little beyond their advance (an italic, a kerned pair, the
    // antialiasing of an edge).
    const qreal overhang = std::ceil(metrics.height() / 4);
    qreal y = (QFontMetricsF(font_.font).height() - metrics.height()) / 2;
    QRectF ink;
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        const qreal advance = wrapped.advance(i);
        ink |= QRectF(shownLineX(advance) - overhang, y, advance + 2 * overhang, metrics.height());
        y += metrics.height() + lineSpacing_;
    }
    return ink.toAlignedRect().intersected(rect());
}

bool OV3TextBlock::answersAsBefore(
    const std::vector<Wrapped>& told, std::optional<qreal> toldWidth) const
{
    const auto height
        = [](const Wrapped& wrapped) { return std::max<qsizetype>(1, wrapped.lines.size()); };
    // A block of one line at most, or a text of one line that fits the width, stands on one
    // line there: a live figure is not wrapped again at every width the layouts asked (their
    // least, down to none) to learn that.
    const bool oneParagraph = !text_.contains(QLatin1Char('\n'));
    const auto heightAt = [&](qreal width) {
        return maxLines_ == 1 || (oneParagraph && naturalWidth() <= width)
            ? 1
            : height(wrappedAt(width));
    };
    for (const Wrapped& before : told) {
        // The hint's own height was asked at the natural width, which moves with the text;
        // at that width the block may also have been laid out.
        if (toldWidth && before.width == int(*toldWidth)) {
            if (heightAt(int(naturalWidth())) != height(before))
                return false;
            if (before.width != width())
                continue;
        }
        if (heightAt(before.width) != height(before))
            return false;
    }
    // A block laid out sideways as its layout likes has its natural width read by none.
    // Otherwise the layouts see it held within the block's own least and greatest width,
    // which may keep room for any figure it shows.
    if (!toldWidth || sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return true;
    const auto seen = [&](qreal natural) {
        return std::clamp(int(natural), minimumWidth(), std::max(minimumWidth(), maximumWidth()));
    };
    return seen(naturalWidth()) == seen(*toldWidth);
}

void OV3TextBlock::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void OV3TextBlock::setMaxLines(int lines)
{
    maxLines_ = std::max(0, lines);
    changed();
}

void OV3TextBlock::setElideMode(Qt::TextElideMode mode)
{
    elide_ = mode;
    changed();
}

void OV3TextBlock::setKeepsLastName(bool keeps)
{
    keepsLastName_ = keeps;
    changed();
}

void OV3TextBlock::setMinimumScale(qreal scale)
{
    minimumScale_ = std::clamp(scale, 0.1, 1.0);
    changed();
}

QFont OV3TextBlock::fontAt(qreal width) const
{
    if (minimumScale_ >= 1 || maxLines_ < 1)
        return font_.font;
    // One line for the whole text, or one for each of its paragraphs: the widest is fitted.
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    QString line;
    if (maxLines_ == 1) {
        line = paragraphs.join(QLatin1Char(' '));
    } else if (paragraphs.size() == maxLines_) {
        const QFontMetricsF metrics(font_.font);
        for (const QString& paragraph : paragraphs)
            if (metrics.horizontalAdvance(paragraph) > metrics.horizontalAdvance(line))
                line = paragraph;
    } else {
        return font_.font;
    }
    width = std::max<qreal>(width, 1);
    QFont fitted = OV3Text::shrunkToFit(font_.font, line, width, minimumScale_);
    // Widths do not follow the size exactly (hinting, the fixed letter spacing): the size the
    // ratio gives is brought down in small steps until the line fits or the floor is reached.
    for (qreal scale = fitted.pointSizeF() / font_.font.pointSizeF();
         scale > minimumScale_ && QFontMetricsF(fitted).horizontalAdvance(line) > width;) {
        scale = std::max(minimumScale_, scale - 0.01);
        fitted.setPointSizeF(font_.font.pointSizeF() * scale);
    }
    return fitted;
}

void OV3TextBlock::setLineSpacing(qreal extra)
{
    lineSpacing_ = extra;
    changed();
}

void OV3TextBlock::setTracking(qreal tracking)
{
    font_.font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    changed();
}

void OV3TextBlock::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

QStringList OV3TextBlock::linesForWidth(qreal width) const
{
    return wrappedAt(width).lines;
}

const OV3TextBlock::Wrapped& OV3TextBlock::wrappedAt(qreal width) const
{
    for (const Wrapped& known : wrapped_)
        if (known.width == width)
            return known;
    constexpr std::size_t kept = 8;
    if (wrapped_.size() == kept) {
        wrapped_.erase(wrapped_.begin());
        forgotten_ = true;
    }
    wrapped_.push_back(wrap(width));
    return wrapped_.back();
}

QString OV3TextBlock::elided(const QFontMetricsF& metrics, const QString& text, qreal width) const
{
    width = std::max<qreal>(width, 1);
    if (keepsLastName_ && elide_ == Qt::ElideMiddle) {
        const qsizetype slash = text.lastIndexOf(u'/');
        if (slash > 0 && slash + 1 < text.size()) {
            const QString name = text.mid(slash);
            const qreal room = width - metrics.horizontalAdvance(name);
            if (room > metrics.horizontalAdvance(QChar(0x2026)))
                return metrics.elidedText(text.left(slash), Qt::ElideMiddle, room) + name;
        }
    }
    // A text cut at its end is cut after a whole word.
    return elide_ == Qt::ElideRight ? OV3Text::elidedAtWord(metrics, text, width)
                                    : metrics.elidedText(text, elide_, width);
}

OV3TextBlock::Wrapped OV3TextBlock::wrap(qreal width) const
{
    // A text of one line that fits, in the design font, stands on its line as it is: a live
    // figure is not laid out again to learn that.
    const bool designFont = minimumScale_ >= 1 || maxLines_ < 1;
    if (designFont && !text_.contains(QLatin1Char('\n')) && naturalWidth() <= width
        && (text_.isEmpty() || (!text_.front().isSpace() && !text_.back().isSpace())))
        return { width, { text_ }, false, font_.font };
    Wrapped wrapped { width, {}, false, fontAt(width) };
    QStringList& result = wrapped.lines;
    const QFont& font = wrapped.font;
    const QFontMetricsF metrics(font);
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        // The breaks come from the bound text; the lines are cut from the text as it was.
        QTextLayout layout(OV3Typography::withPolishBreaks(paragraph), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        // Under a limit, a line break of the text is kept: each later paragraph keeps a line
        // of its own while the limit has room for it, so "a\nb" in two lines stays a / b.
        const qsizetype later = paragraphs.size() - 1 - p;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            const qsizetype left = maxLines_ - result.size();
            if (maxLines_ > 0 && later > 0 && left > 1 && later >= left - 1) {
                const QString rest = paragraph.mid(line.textStart());
                const QString kept = elided(metrics, rest, width);
                wrapped.cut = wrapped.cut || kept != rest;
                result << kept.trimmed();
                break;
            }
            if (maxLines_ > 0 && result.size() == maxLines_ - 1) {
                // The last line allowed takes the rest of the text, elided when it is cut.
                QString rest = paragraph.mid(line.textStart());
                for (qsizetype q = p + 1; q < paragraphs.size(); ++q)
                    rest += QLatin1Char(' ') + paragraphs.at(q);
                const QString kept = elided(metrics, rest, width);
                wrapped.cut = wrapped.cut || kept != rest;
                result << kept;
                layout.endLayout();
                return wrapped;
            }
            result << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty() && result.isEmpty())
            result << QString();
    }
    return wrapped;
}

bool OV3TextBlock::isTruncated() const
{
    return wrappedAt(width()).cut;
}

int OV3TextBlock::heightForWidth(int width) const
{
    const qsizetype count = std::max<qsizetype>(1, linesForWidth(width).size());
    const qreal line = QFontMetricsF(font_.font).height();
    return int(std::ceil(count * line + (count - 1) * lineSpacing_));
}

qreal OV3TextBlock::naturalWidth() const
{
    if (naturalWidth_)
        return *naturalWidth_;
    qreal widest = 0;
    for (const QString& paragraph : text_.split(QLatin1Char('\n')))
        widest = std::max(widest, OV3ShapedText::advance(font_.font, paragraph));
    naturalWidth_ = std::ceil(widest) + 1;
    return *naturalWidth_;
}

QSize OV3TextBlock::sizeHint() const
{
    const int width = int(naturalWidth());
    return { width, heightForWidth(width) };
}

QSize OV3TextBlock::minimumSizeHint() const
{
    // Wrapping and eliding text may narrow a long way; the layout asks for the height.
    const int width = std::min(int(naturalWidth()), 24);
    return { width, heightForWidth(int(naturalWidth())) };
}

void OV3TextBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Wrapped& wrapped = wrappedAt(width());
    painter.setFont(wrapped.font);
    painter.setPen(color_);
    const QFontMetricsF metrics(wrapped.font);
    // A line set smaller sits in the middle of the full size's line.
    const qreal fullLine = QFontMetricsF(font_.font).height();
    qreal y = (fullLine - metrics.height()) / 2;
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        const QString& line = wrapped.lines.at(i);
        const qreal x = shownLineX(wrapped.advance(i));
        if (selectable_ && anchor_ != cursor_) {
            const qsizetype from = std::min(anchor_, cursor_);
            const qsizetype to = std::min(std::max(anchor_, cursor_), line.size());
            const qreal left = x + metrics.horizontalAdvance(line.left(from));
            const qreal right = x + metrics.horizontalAdvance(line.left(to));
            QColor highlight = palette().color(QPalette::Highlight);
            highlight.setAlpha(hasFocus() ? 110 : 60);
            painter.fillRect(QRectF(left, y, right - left, metrics.height()), highlight);
        }
        OV3ShapedText::draw(painter, QPointF(x, y + metrics.ascent()), wrapped.font, line);
        y += fullLine + lineSpacing_;
    }
}

qreal OV3TextBlock::Wrapped::advance(qsizetype line) const
{
    return OV3ShapedText::advance(font, lines.at(line));
}

qreal OV3TextBlock::shownLineX(qreal advance) const
{
    if (!(alignment_ & (Qt::AlignHCenter | Qt::AlignRight)))
        return 0;
    const qreal spare = width() - advance;
    return alignment_ & Qt::AlignHCenter ? spare / 2 : spare;
}

void OV3TextBlock::setSelectable(bool selectable)
{
    if (selectable_ == selectable)
        return;
    selectable_ = selectable;
    anchor_ = cursor_ = 0;
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    // Clicked into, never a Tab stop: the row it stands in keeps the keyboard's order.
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    update();
}

QString OV3TextBlock::shownLine() const
{
    const QStringList shown = lines();
    return shown.isEmpty() ? QString() : shown.first();
}

qsizetype OV3TextBlock::shownIndexAt(qreal x) const
{
    const QString line = shownLine();
    const QFontMetricsF metrics(wrappedAt(width()).font);
    const qreal start = shownLineX(metrics.horizontalAdvance(line));
    qsizetype best = 0;
    qreal bestDistance = std::abs(x - start);
    for (qsizetype i = 1; i <= line.size(); ++i) {
        const qreal distance = std::abs(x - start - metrics.horizontalAdvance(line.left(i)));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

qsizetype OV3TextBlock::wholeIndex(qsizetype shown) const
{
    const QString line = shownLine();
    const qsizetype ellipsis = line.indexOf(QChar(0x2026));
    // Shown as it is, or shortened some other way than around one ellipsis.
    if (ellipsis < 0 || line == text_ || !text_.startsWith(line.left(ellipsis))
        || !text_.endsWith(line.mid(ellipsis + 1)))
        return std::min(shown, text_.size());
    if (shown <= ellipsis)
        return shown;
    return text_.size() - (line.size() - shown);
}

QString OV3TextBlock::selectedText() const
{
    if (!selectable_ || anchor_ == cursor_)
        return {};
    const qsizetype from = wholeIndex(std::min(anchor_, cursor_));
    const qsizetype to = wholeIndex(std::max(anchor_, cursor_));
    return text_.mid(from, to - from);
}

void OV3TextBlock::mousePressEvent(QMouseEvent* event)
{
    if (!selectable_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    anchor_ = cursor_ = shownIndexAt(event->position().x());
    update();
}

void OV3TextBlock::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectable_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    cursor_ = shownIndexAt(event->position().x());
    update();
}

void OV3TextBlock::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!selectable_ || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    selectAll();
}

void OV3TextBlock::selectAll()
{
    anchor_ = 0;
    cursor_ = shownLine().size();
    update();
}

void OV3TextBlock::keyPressEvent(QKeyEvent* event)
{
    if (selectable_ && event->matches(QKeySequence::Copy) && anchor_ != cursor_) {
        QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OV3TextBlock::focusOutEvent(QFocusEvent* event)
{
    // The selection stays, drawn fainter, as a text field's does.
    update();
    QWidget::focusOutEvent(event);
}
