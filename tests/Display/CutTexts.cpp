/*
 * Finds texts that a window does not show whole and describes each finding in one string. The work
 * has two passes. First collect walks the child widgets and compares the room that labels and text
 * blocks need with what they have and with what their ancestors leave visible. Then the window is
 * rendered into a RecordingDevice, whose TextRecorder paints nothing but holds each run of text
 * against its clip. The first pass also gathers the texts the widgets hold, and the second skips
 * those, so the passes cannot be swapped.
 */
#include "CutTexts.h"

#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

namespace CutTexts
{

namespace
{

// The part of `widget` left visible by its ancestors, in its own coordinates.
QRect visiblePart(const QWidget& widget, const QWidget& window)
{
    QRect part = widget.rect();
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        // A scrolled area's viewport ends the walk where it can scroll: what lies beyond it
        // scrolls into view. One that cannot scroll cuts what it does not show.
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            area && area->viewport() == up && area->verticalScrollBar()->maximum() > 0)
            break;
        // The ancestor's rectangle is brought into the widget's coordinates before it cuts. A 200
        // px wide label at x 150 in a 300 px wide parent keeps its left 150 px. The loop can stop
        // above before this line runs, and then neither the scrollable viewport nor anything
        // around it cuts the widget.
        part &= QRect(widget.mapFrom(up, QPoint()), up->size());
        if (up == &window)
            break;
    }
    return part;
}

// A widget without an object name is described by the nearest named ancestor, so that a finding
// can be located. The text is put on one line and kept to 90 characters.
QString describe(const QWidget& widget, const QString& text)
{
    QString name = widget.objectName();
    for (const QWidget* up = widget.parentWidget(); name.isEmpty() && up; up = up->parentWidget())
        name = up->objectName();
    return QStringLiteral("%1 in %2 «%3»")
        .arg(QString::fromLatin1(widget.metaObject()->className()), name,
            text.simplified().left(90));
}

// The room the text needs inside the widget: its width on one line, its height as wrapped.
struct Need {
    QString text;
    qreal width = 0;
    qreal height = 0;
    // Why the text does not fit, in words for the report; empty while it fits, which is what
    // collect tests.
    QString cut;
};

Need labelNeed(const QLabel& label)
{
    Need need;
    need.text = label.text();
    // A label that shows a picture or has no text keeps a need of 0×0, which no later comparison
    // can find too large.
    if (need.text.isEmpty() || !label.pixmap().isNull())
        return need;
    // The tags of rich text must not be measured: "<b>Total</b>" counts with the width of "Total".
    // Automatic format is decided by Qt::mightBeRichText.
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(need.text));
    QString plain = need.text;
    if (rich) {
        QTextDocument document;
        document.setHtml(need.text);
        plain = document.toPlainText();
    }
    const QRect room = label.contentsRect().adjusted(
        label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetricsF metrics(label.font());
    if (label.wordWrap()) {
        // With word wrap only the height can run out, so the width needed is capped at the room: a
        // text 500 px long in 200 px of room needs 200.
        const int height = label.heightForWidth(label.width());
        need.width = std::min<qreal>(room.width(), metrics.horizontalAdvance(plain));
        need.height = height;
        if (height > label.height() + 1)
            need.cut
                = QStringLiteral("needs %1 px of height, has %2").arg(height).arg(label.height());
        return need;
    }
    // Without word wrap each line between hard breaks is measured alone and the widest decides.
    // One pixel is allowed for rounding: in 120 px of room a width of 120.3 rounds up to 121 and
    // passes, while 121.2 becomes 122 and is reported.
    qreal widest = 0;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    need.width = widest;
    need.height = metrics.height();
    if (std::ceil(widest) > room.width() + 1)
        need.cut = QStringLiteral("needs %1 px of width, has %2")
                       .arg(std::ceil(widest))
                       .arg(room.width());
    return need;
}

// Measures the lines as the block has wrapped them at its present width, so the result depends on
// the layout being done. A shortened block that offers its whole text as a tooltip is not reported
// for that, but its height is still checked.
Need blockNeed(const OV3TextBlock& block)
{
    Need need;
    need.text = block.text();
    if (need.text.isEmpty())
        return need;
    const QFontMetricsF metrics(block.designFont().font);
    qreal widest = 0;
    for (const QString& line : block.lines())
        widest = std::max(widest, metrics.horizontalAdvance(line));
    need.width = std::min<qreal>(widest, block.width());
    need.height = block.heightForWidth(block.width());
    // A row's detail or a path kept to its lines by design shows the whole text on hover.
    if (block.isTruncated() && block.wholeTextTooltip().isEmpty())
        need.cut = QStringLiteral("elided to «%1»").arg(block.lines().join(QLatin1Char(' ')));
    else if (need.height > block.height() + 1)
        need.cut
            = QStringLiteral("needs %1 px of height, has %2").arg(need.height).arg(block.height());
    return need;
}

} // namespace

namespace
{

// Appends to both lists and clears neither, so that the call for an embedded widget adds to the
// same result. All texts are stored simplified, the form in which TextRecorder looks them up.
void collect(QWidget& window, QStringList& found, QStringList& widgetTexts)
{
    // Texts the program holds whole, which a widget may paint itself: a button's label, a
    // field's placeholder, each paragraph of a text block (a hidden one whose text is
    // painted by what holds it too). Ending in an ellipsis, they were written with it.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        widgetTexts.append(button->text().simplified());
    for (const QLineEdit* field : window.findChildren<QLineEdit*>())
        widgetTexts.append(field->placeholderText().simplified());
    for (const OV3TextBlock* block : window.findChildren<OV3TextBlock*>())
        for (const QString& paragraph : block->text().split(QLatin1Char('\n')))
            widgetTexts.append(paragraph.simplified());
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Hidden widgets and those belonging to another top-level window are not judged here.
        if (!widget->isVisible() || widget->window() != &window)
            continue;
        // A view that draws a widget of its own (scaled, say) holds a window of its own.
        if (auto* view = qobject_cast<QGraphicsView*>(widget); view && view->scene()) {
            // The embedded widget is passed as the window, so its children are measured in its own
            // unscaled coordinates and visiblePart ends at it.
            for (QGraphicsItem* item : view->scene()->items())
                if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
                    proxy && proxy->widget() && proxy->isVisible())
                    collect(*proxy->widget(), found, widgetTexts);
        }
        // A notice box is read whole, its frame included.
        if (auto* box = qobject_cast<OV3InfoBox*>(widget)) {
            // There is no slack here: a single pixel taken off the box is reported. Its child
            // widgets still get their own turn in this loop.
            const QRect shown = visiblePart(*box, window);
            if (shown != box->rect())
                found.append(describe(*box, box->objectName())
                    + QStringLiteral(": %1×%2 of %3×%4 px left visible by what holds it")
                          .arg(shown.width())
                          .arg(shown.height())
                          .arg(box->width())
                          .arg(box->height()));
            continue;
        }
        Need need;
        if (auto* label = qobject_cast<QLabel*>(widget))
            need = labelNeed(*label);
        else if (auto* block = qobject_cast<OV3TextBlock*>(widget))
            need = blockNeed(*block);
        else
            continue;
        if (need.text.trimmed().isEmpty())
            continue;
        // A wrapped block is painted line by line and the recorder compares whole runs, so the
        // lines are entered one by one; the full text alone would match none of them once it
        // wraps.
        if (auto* block = qobject_cast<OV3TextBlock*>(widget))
            for (const QString& line : block->lines())
                widgetTexts.append(line.simplified());
        else
            widgetTexts.append(need.text.simplified());
        // A text that does not fit its own widget is reported once, without a second finding about
        // its ancestors.
        if (!need.cut.isEmpty()) {
            found.append(describe(*widget, need.text) + QStringLiteral(": ") + need.cut);
            continue;
        }
        const QRect shown = visiblePart(*widget, window);
        // Capped at the widget's own size, so that only what the ancestors take away counts. With
        // 80.6 px needed, 79 px visible still passes and 78 is reported.
        const qreal width = std::min<qreal>(need.width, widget->width());
        const qreal height = std::min<qreal>(need.height, widget->height());
        if (shown.width() + 1 < std::floor(width) || shown.height() + 1 < std::floor(height))
            found.append(describe(*widget, need.text)
                + QStringLiteral(": %1×%2 of %3×%4 px left visible by what holds it")
                      .arg(shown.width())
                      .arg(shown.height())
                      .arg(std::ceil(width))
                      .arg(std::ceil(height)));
    }
}

} // namespace

namespace
{

// Paints nothing and keeps every run of text with where it lands against its clip.
class TextRecorder : public QPaintEngine
{
public:
    // With all features claimed, QPainter passes its calls on instead of emulating what an engine
    // lacks.
    TextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // No state is kept here; drawTextItem asks the painter for its transform and clip when a run
    // arrives.
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawRects(const QRectF*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawEllipse(const QRectF&) override { }
    void drawPoints(const QPointF*, int) override { }
    Type type() const override { return User; }

    // Tests the run against the viewports, the widget, the system clip and the painter's clip in
    // that order and stops at the first that settles it, so one run gives at most one finding.
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty() || skipped.contains(text.simplified()))
            return;
        QPainter* shown = painter();
        // The point given is the left end of the baseline. With y 20, an ascent of 12 and a
        // descent of 4 the run covers 8 to 24.
        const QRectF run(
            at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        if (run.width() < 1)
            return;
        // A line a scrolled area shows in part at its edge is scrolled, not cut.
        const QRectF onWindow = shown->deviceTransform().mapRect(run);
        // Only a run lying across a viewport's edge is passed over. One wholly inside or wholly
        // outside goes on to the clip tests.
        for (const QRectF& viewport : viewports)
            if (viewport.intersects(onWindow) && !viewport.contains(onWindow))
                return;
        // A pixel and a half of slack for antialiasing and rounding.
        const auto outside = [&](const QRectF& clip, const QRectF& drawn, const char* what) {
            // Returns true once it has reported the run. Both rectangles must be in the same
            // coordinates, which differ between the three calls below.
            if (clip.adjusted(-1.5, -1.5, 1.5, 1.5).contains(drawn))
                return false;
            const QRectF kept = clip & drawn;
            found.append(QStringLiteral("«%1» drawn %2×%3 px, %4×%5 px of it inside its %6")
                             .arg(text.simplified().left(90))
                             .arg(std::ceil(drawn.width()))
                             .arg(std::ceil(drawn.height()))
                             .arg(std::floor(kept.width()))
                             .arg(std::floor(kept.height()))
                             .arg(QLatin1String(what)));
            return true;
        };
        // The widget being drawn clips what it draws to itself, and a painter to its clip.
        if (const auto* widget = dynamic_cast<const QWidget*>(shown->device());
            widget && outside(QRectF(widget->rect()), shown->transform().mapRect(run), "widget"))
            return;
        // The system clip is in device coordinates, hence the mapped run. Its bounding rectangle
        // is used, so a gap inside the region does not count as a cut.
        if (const QRegion own = systemClip();
            !own.isEmpty() && outside(QRectF(own.boundingRect()), onWindow, "widget"))
            return;
        // clipBoundingRect is in the painter's logical coordinates, so the run is compared
        // unmapped.
        if (shown->hasClipping() && outside(shown->clipBoundingRect(), run, "clip"))
            return;
        const QString words = text.simplified();
        // Catches text that was shortened before it was painted. A single word with an ellipsis is
        // let through, as are the texts in skipped, which returned earlier.
        if (words.endsWith(QChar(0x2026)) && words.contains(u' '))
            found.append(QStringLiteral("«%1» shortened").arg(words.left(90)));
    }

    QStringList found;
    // Simplified texts compared with a whole run, not with parts of it.
    QStringList skipped;
    // In the window's coordinates, and filled before rendering starts.
    QList<QRectF> viewports;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size)
        : size_(size)
    {
    }
    QPaintEngine* paintEngine() const override { return &recorder; }
    // Mutable because paintEngine is const but has to hand out a pointer through which the painter
    // changes the engine.
    mutable TextRecorder recorder;

protected:
    // Describes a 32-bit surface of 96 dots per inch with a pixel ratio of 1, so the text is laid
    // out the same whatever screen the test runs on.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Pixels to millimetres at 25.4 mm per 96 px, in whole numbers: 960 px give 254 mm.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
};

} // namespace

// The window must already be laid out at the size to be judged, since both passes read its present
// geometry. An empty list means that neither pass found anything.
QStringList in(QWidget& window)
{
    QStringList found;
    QStringList widgetTexts;
    collect(window, found, widgetTexts);
    // What the text widgets draw is judged above, by what they hold.
    RecordingDevice device(window.size());
    device.recorder.skipped = widgetTexts;
    // Visible scroll areas are noted with their place in the window, so that the recorder can tell
    // a line scrolled half out of view from one that is cut.
    for (const QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && area->window() == &window)
            device.recorder.viewports.append(
                QRectF(area->viewport()->mapTo(&window, QPoint()), area->viewport()->size()));
    window.render(&device);
    QStringList painted = device.recorder.found;
    // The same text may be painted more than once, and equal findings are reported as one.
    painted.removeDuplicates();
    for (const QString& text : painted)
        found.append(QStringLiteral("painted ") + text);
    return found;
}

} // namespace CutTexts
