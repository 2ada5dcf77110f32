#include "DesignSystem3/Painting/OV3ShapedText.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace
{

QImage drawn(const std::function<void(QPainter&)>& paint, const QTransform& transform = {})
{
    QImage image(360, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setTransform(transform);
    painter.setPen(Qt::white);
    paint(painter);
    return image;
}

const QString kTexts[] = { QStringLiteral("Używane 12,35 GB z 15,6 GB"), QStringLiteral("45 %"),
    QStringLiteral("Obciążenie: procesor"), QStringLiteral("—"), QString(),
    // A line separator, which a layout would break at: measured and drawn whole, as the
    // painter and its metrics take it.
    QStringLiteral("Wolna\u2028pamięć") };

std::vector<QFont> fonts()
{
    std::vector<QFont> all;
    for (const qreal size : { 12.0, 14.5, 26.0 })
        for (const QFont::Weight weight : { QFont::Normal, QFont::Black }) {
            QFont font = OV3Fonts::system(size, weight).font;
            all.push_back(font);
            font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
            all.push_back(font);
        }
    return all;
}

} // namespace

// A kept line is drawn, pixel for pixel, as the painter draws the text itself: at a baseline
// anywhere between pixels, and in a rectangle at every alignment, including a line too large
// for it (clipped as the painter clips it) and a painter that scales.
TEST(ShapedTextTest, DrawsWhatThePainterDrawsAndMeasuresAsItsMetrics)
{
    const QRectF rects[]
        = { QRectF(5.3, 7.6, 300, 40), QRectF(0, 0, 300, 17.5), QRectF(10.5, 3.25, 120, 21) };
    const Qt::Alignment alignments[]
        = { Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
              Qt::AlignHCenter | Qt::AlignTop, Qt::AlignLeft | Qt::AlignBottom, Qt::AlignCenter };
    int compared = 0;
    for (const QFont& font : fonts())
        for (const QString& text : kTexts) {
            EXPECT_DOUBLE_EQ(
                OV3ShapedText::advance(font, text), QFontMetricsF(font).horizontalAdvance(text))
                << text.toStdString();
            for (const QPointF baseline : { QPointF(4, 30), QPointF(7.3, 31.6) }) {
                const QImage own = drawn([&](QPainter& p) {
                    p.setFont(font);
                    p.drawText(baseline, text);
                });
                EXPECT_EQ(
                    drawn([&](QPainter& p) { OV3ShapedText::draw(p, baseline, font, text); }), own)
                    << text.toStdString() << " at " << baseline.x();
                ++compared;
            }
            for (const QRectF& rect : rects)
                for (const Qt::Alignment alignment : alignments)
                    for (const QTransform& transform :
                        { QTransform(), QTransform::fromScale(1.5, 1.5) }) {
                        const QImage own = drawn(
                            [&](QPainter& p) {
                                p.setFont(font);
                                p.drawText(rect, int(alignment | Qt::TextSingleLine), text);
                            },
                            transform);
                        EXPECT_EQ(drawn(
                                      [&](QPainter& p) {
                                          OV3ShapedText::draw(p, rect, alignment, font, text);
                                      },
                                      transform),
                            own)
                            << text.toStdString() << " in " << rect.width() << "x" << rect.height()
                            << " aligned " << int(alignment);
                        ++compared;
                    }
        }
    EXPECT_GT(compared, 1000);
}
