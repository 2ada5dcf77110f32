// One frame of the two largest painted views: the window background at a common window size
// and a scan card with metrics, a known fraction and a path. Each frame is painted afresh
// (no cached layer), as during a theme cross-fade or a scan's progress updates. And the blur
// a card's shadow costs the first time it is drawn.
#include "DesignSystem3/Graphics/OV3Ambient.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace
{

void ambientFrame(benchmark::State& state)
{
    QImage frame(1440, 900, QImage::Format_ARGB32_Premultiplied);
    const OV3AmbientColors from(OV3::Theme::junk);
    const OV3AmbientColors to(OV3::Theme::privacy);
    double t = 0;
    for (auto _ : state) {
        QPainter painter(&frame);
        OV3Ambient::paintLayer(
            painter, QSizeF(1440, 900), OV3AmbientColors::interpolated(from, to, t));
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        t = t >= 1 ? 0 : t + 0.01;
    }
}
BENCHMARK(ambientFrame)->Unit(benchmark::kMillisecond);

void scanCardFrame(benchmark::State& state)
{
    const QList<OV3ScanMetric> metrics {
        { QStringLiteral("doc.fill"), QStringLiteral("12 408 plików"), OV3::Palette::green() },
        { QStringLiteral("internaldrive"), QStringLiteral("3,4 GB"), OV3::Palette::cyan() }
    };
    OV3ScanProgress card(metrics, 0.42, QStringLiteral("Szukam niepotrzebnych plików…"),
        QStringLiteral("/Users/tester/Library/Caches/com.example.Editor/Cache.db"),
        OV3::Palette::green(), QStringLiteral("sparkles"));
    card.resize(720, card.sizeHint().height());
    QImage frame(card.size(), QImage::Format_ARGB32_Premultiplied);
    double fraction = 0;
    for (auto _ : state) {
        card.setValues(metrics, fraction, QStringLiteral("Szukam niepotrzebnych plików…"),
            QStringLiteral("/Users/tester/Library/Caches/com.example.Editor/Cache.db"));
        frame.fill(Qt::transparent);
        card.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        fraction = fraction >= 1 ? 0 : fraction + 0.01;
    }
}
BENCHMARK(scanCardFrame)->Unit(benchmark::kMillisecond);

// The blur behind a glass card's first shadow: the small card its shadow is stitched from,
// blurred anew each time (a cache hit would cost nothing).
void cardShadowBlur(benchmark::State& state)
{
    const qreal ratio = qreal(state.range(0));
    const qreal radius = 15;
    const qreal reach = OV3Blur::shadowReach(radius);
    const QRectF small(reach, reach, 111, 111);
    QImage card((small.size() + QSizeF(2 * reach, 2 * reach)).toSize() * ratio,
        QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    {
        QPainter painter(&card);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.fillPath(OV3Shapes::continuousRect(small, 20), QColor(0, 0, 0, 90));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(OV3Blur::gaussian(card, OV3Blur::sigmaForRadius(radius) * ratio));
}
BENCHMARK(cardShadowBlur)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
