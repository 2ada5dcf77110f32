#include "DesignSystem3/Painting/OV3Arcs.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Fraction.h"
#include "DesignSystem3/Painting/OV3ImageEffects.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include <limits>

namespace
{

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage filled(const QPainterPath& path, int w, int h)
{
    QImage image = canvas(w, h);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::white);
    return image;
}

qint64 alphaSum(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

} // namespace

TEST(Painting, FractionsClampAndNotANumberIsZero)
{
    const struct {
        double in, out;
    } cases[] = { { -0.5, 0 }, { 0, 0 }, { 0.3, 0.3 }, { 1, 1 }, { 1.7, 1 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 1 },
        { -std::numeric_limits<double>::infinity(), 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(ov3ClampFraction(c.in), c.out) << c.in;
}

TEST(Painting, ContinuousCornersAreTighterThanCircularOnes)
{
    const QRectF rect(0, 0, 100, 60);
    const QPainterPath smooth = OV3Shapes::continuousRect(rect, 12);
    QPainterPath circular;
    circular.addRoundedRect(rect, 12, 12);
    EXPECT_EQ(smooth.boundingRect(), rect);
    // The curvature eases into the edges: where a circular corner has already met the top
    // edge, the smooth one is still a little below it.
    const QRectF big(0, 0, 240, 160);
    QPainterPath circularBig;
    circularBig.addRoundedRect(big, 40, 40);
    const QImage smoothImage = filled(OV3Shapes::continuousRect(big, 40), 240, 160);
    const QImage circularImage = filled(circularBig, 240, 160);
    EXPECT_LT(qAlpha(smoothImage.pixel(40, 0)) + 40, qAlpha(circularImage.pixel(40, 0)));
    EXPECT_EQ(qAlpha(smoothImage.pixel(100, 0)), 255);
    // All four corners are alike.
    const QImage image = filled(smooth, 100, 60);
    for (const QPoint p : { QPoint(4, 4), QPoint(95, 4), QPoint(4, 55), QPoint(95, 55) })
        EXPECT_EQ(qAlpha(image.pixel(p)), qAlpha(image.pixel(4, 4))) << p.x() << "," << p.y();
    // Too short a side for the smooth corner falls back to a circular one; a capsule too.
    EXPECT_EQ(
        OV3Shapes::continuousRect(QRectF(0, 0, 100, 20), 10).boundingRect(), QRectF(0, 0, 100, 20));
    EXPECT_TRUE(OV3Shapes::capsule(QRectF(0, 0, 80, 20)).contains(QPointF(10, 10)));
    EXPECT_FALSE(OV3Shapes::capsule(QRectF(0, 0, 80, 20)).contains(QPointF(1, 1)));
}

TEST(Painting, BlurSpreadsAlphaEvenlyAndKeepsItsTotal)
{
    QImage image = canvas(41, 41);
    image.setPixel(20, 20, qRgba(255, 255, 255, 255));
    const QImage blurred = OV3Blur::gaussian(image, 3);
    EXPECT_NEAR(alphaSum(blurred), 255, 40);
    EXPECT_LT(qAlpha(blurred.pixel(20, 20)), 40);
    EXPECT_EQ(blurred.pixel(17, 20), blurred.pixel(23, 20));
    EXPECT_EQ(blurred.pixel(20, 17), blurred.pixel(17, 20));
    EXPECT_EQ(qAlpha(blurred.pixel(0, 0)), 0);
}

// A flat area blurs to itself, so a large shadow skips its inside; the skip must give what
// the full kernel gives, at the edges of flat runs, at the image's own edges and inside.
TEST(Painting, BlurMatchesTheFullKernelAcrossFlatAreasAndEdges)
{
    QImage image = canvas(48, 36);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(0, 6, 30, 24), QColor(40, 80, 200, 180));
        painter.fillRect(QRect(34, 0, 14, 36), QColor(255, 255, 255, 255));
    }
    image.setPixel(12, 2, qRgba(90, 10, 10, 90));
    const qreal sigma = 2.5;
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> w;
    for (int i = -reach; i <= reach; ++i)
        w.push_back(std::exp(-(i * i) / (2 * sigma * sigma)));
    const double total = std::accumulate(w.begin(), w.end(), 0.0);
    for (double& x : w)
        x /= total;
    // The reference: rows then columns with every weight, rounding between the passes.
    auto blur1d = [&](const QImage& src, bool horizontal) {
        QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                double acc[4] = { 0, 0, 0, 0 };
                for (int k = -reach; k <= reach; ++k) {
                    const int px = horizontal ? x + k : x;
                    const int py = horizontal ? y : y + k;
                    if (px < 0 || py < 0 || px >= src.width() || py >= src.height())
                        continue;
                    const QRgb c = src.pixel(px, py);
                    const double weight = w[std::size_t(k + reach)];
                    acc[0] += weight * qAlpha(c);
                    acc[1] += weight * qRed(c);
                    acc[2] += weight * qGreen(c);
                    acc[3] += weight * qBlue(c);
                }
                out.setPixel(
                    x, y, qRgba(qRound(acc[1]), qRound(acc[2]), qRound(acc[3]), qRound(acc[0])));
            }
        return out;
    };
    const QImage expected = blur1d(blur1d(image, true), false);
    const QImage blurred = OV3Blur::gaussian(image, sigma);
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = blurred.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            worst = std::max({ worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
        }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(blurred.pixel(15, 18), image.pixel(15, 18));
}

// A card's shadow is stitched from a small one; it must look like the shadow of the whole card,
// at either pixel ratio: stitched along both sides, along the long side only of a low bar or a
// narrow column, and not at all for a card too small to stitch.
TEST(Painting, StitchedCardShadowMatchesTheWholeShadow)
{
    for (const qreal ratio : { 1.0, 2.0 })
        for (const QRectF card : { QRectF(30, 25, 420, 170), QRectF(30, 25, 40, 30),
                 QRectF(30, 25, 420, 42.5), QRectF(30, 25, 44, 190) }) {
            auto render = [&](bool stitched) {
                QImage image(QSize(520, 260) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                const QColor color(0, 0, 0, 120);
                if (stitched)
                    OV3Blur::drawRoundedRectShadow(painter, card, 16, color, 15, QPointF(0, 4));
                else
                    OV3Blur::drawShadow(
                        painter, OV3Shapes::continuousRect(card, 16), color, 15, QPointF(0, 4));
                return image;
            };
            const QImage whole = render(false);
            const QImage stitched = render(true);
            int worst = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    worst = std::max(
                        worst, std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stitched.pixel(x, y))));
            EXPECT_LE(worst, 2) << "ratio " << ratio << ", card " << card.width() << "x"
                                << card.height();
            // The shadow is there at all, below the card's middle.
            EXPECT_GT(qAlpha(stitched.pixel(
                          QPointF(card.center().x(), card.bottom() + 6).toPoint() * ratio)),
                10);
        }
}

TEST(Painting, ShadowsAreCachedAndReachBeyondTheShape)
{
    const QPainterPath shape = OV3Shapes::continuousRect(QRectF(0, 0, 60, 30), 10);
    const auto first = OV3Blur::shadow(shape, QColor(255, 0, 0, 100), 13, 1);
    const auto second = OV3Blur::shadow(shape, QColor(255, 0, 0, 100), 13, 1);
    EXPECT_EQ(first.image.cacheKey(), second.image.cacheKey());
    EXPECT_EQ(first.topLeft, QPointF(-OV3Blur::shadowReach(13), -OV3Blur::shadowReach(13)));
    const QImage& img = first.image;
    const QPoint centre(img.width() / 2, img.height() / 2);
    EXPECT_GT(qAlpha(img.pixel(centre)), 80);
    EXPECT_GT(qAlpha(img.pixel(centre.x(), 3 + int(OV3Blur::shadowReach(13)) - 6)), 0);
    EXPECT_NE(OV3Blur::shadow(shape, QColor(0, 0, 255, 100), 13, 1).image.cacheKey(),
        first.image.cacheKey());
}

TEST(Painting, ArcsRunClockwiseFromTwelve)
{
    const QRectF circle(0, 0, 100, 100);
    EXPECT_TRUE(OV3Arcs::clockwiseFromTwelve(circle, 0).isEmpty());
    EXPECT_TRUE(OV3Arcs::clockwiseFromTwelve(circle, -1).isEmpty());
    EXPECT_TRUE(
        OV3Arcs::clockwiseFromTwelve(circle, std::numeric_limits<double>::quiet_NaN()).isEmpty());

    const QPainterPath quarter = OV3Arcs::clockwiseFromTwelve(circle, 0.25);
    EXPECT_NEAR(quarter.pointAtPercent(0).x(), 50, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(0).y(), 0, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(1).x(), 100, 1e-6);
    EXPECT_NEAR(quarter.pointAtPercent(1).y(), 50, 1e-6);
    // The middle of a quarter lies up and to the right (clockwise on screen).
    EXPECT_GT(quarter.pointAtPercent(0.5).x(), 50);
    EXPECT_LT(quarter.pointAtPercent(0.5).y(), 50);

    const QPainterPath full = OV3Arcs::clockwiseFromTwelve(circle, 3);
    EXPECT_NEAR(full.length(), M_PI * 100, 0.5);
}

TEST(Painting, ConicGradientsRunClockwise)
{
    // Red at 12 o'clock turning clockwise into blue at the end of the turn.
    const auto gradient = OV3Arcs::clockwiseConic(
        QPointF(50, 50), -90, { { 0.0, QColor(255, 0, 0) }, { 1.0, QColor(0, 0, 255) } });
    QImage image = canvas(100, 100);
    QPainter(&image).fillRect(image.rect(), gradient);
    const QColor atThree = image.pixelColor(95, 50); // a quarter turn from the start
    const QColor atNine = image.pixelColor(5, 50); // three quarters
    const QColor atTwelveLeft = image.pixelColor(48, 3); // just before the seam
    EXPECT_GT(atThree.red(), atThree.blue());
    EXPECT_GT(atNine.blue(), atNine.red());
    EXPECT_GT(atTwelveLeft.blue(), 230);
    EXPECT_GT(image.pixelColor(52, 3).red(), 230);
}

TEST(Painting, BrightnessLightensOnlyWhatIsVisible)
{
    QImage image = canvas(2, 1);
    image.setPixelColor(0, 0, QColor(100, 50, 0));
    OV3ImageEffects::addBrightness(image, 0.08);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(120, 70, 20));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
}

TEST(Painting, TabularDigitsKeepNumbersOneWidth)
{
    const OV3Font tabular = OV3::Font2::rowSize();
    OV3Font proportional = tabular;
    proportional.tabularDigits = false;
    EXPECT_DOUBLE_EQ(
        OV3Text::size(tabular, "111 MB").width(), OV3Text::size(tabular, "888 MB").width());
    EXPECT_NE(
        OV3Text::size(proportional, "111").width(), OV3Text::size(proportional, "444").width());

    // Digits drawn in cells land where their widths say.
    QImage image = canvas(200, 40);
    {
        QPainter painter(&image);
        painter.setPen(Qt::white);
        OV3Text::draw(
            painter, QRectF(0, 0, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, tabular, "1");
    }
    int right = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 40; ++y)
            if (qAlpha(image.pixel(x, y)) > 0)
                right = std::max(right, x);
    EXPECT_GT(right, 0);
    EXPECT_LE(right, qCeil(OV3Text::size(tabular, "1").width()) + 1);
}

TEST(Painting, ShrinkingToFitStopsAtItsFloor)
{
    const QFont face = OV3::Font2::sideItem().font;
    const QString text = QStringLiteral("Duże i stare pliki");
    const qreal natural = QFontMetricsF(face).horizontalAdvance(text);
    struct Case {
        qreal width;
        qreal scale;
    };
    // Room to spare keeps the size; a little short shrinks it to fit; far short stops at 85 %.
    const Case cases[] = { { natural + 10, 1.0 }, { natural * 0.9, 0.9 }, { natural * 0.5, 0.85 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const QFont fitted = OV3Text::shrunkToFit(face, text, c.width, 0.85);
        // Within a step of the proportional size, never above it.
        EXPECT_LE(fitted.pointSizeF() / face.pointSizeF(), c.scale + 1e-9);
        EXPECT_GE(fitted.pointSizeF() / face.pointSizeF(), std::max(0.85, c.scale - 0.03));
        EXPECT_EQ(fitted.family(), face.family());
        EXPECT_EQ(fitted.weight(), face.weight());
    }
}

// A shrunk font's advance is not exactly proportional to its size: the text must still fit
// the width it was shrunk for, or it is cut short by a hair.
TEST(Painting, AShrunkTextFitsTheWidthItWasShrunkFor)
{
    const QFont faces[] = { OV3Fonts::system(15, QFont::Bold).font, OV3::Font2::sideItem().font };
    const QString texts[] = { QStringLiteral("Największe pliki"),
        QStringLiteral("Niepotrzebne pliki"), QStringLiteral("Aplikacje przy starcie") };
    for (const QFont& face : faces) {
        for (const QString& text : texts) {
            const qreal natural = QFontMetricsF(face).horizontalAdvance(text);
            QFont smallest = face;
            smallest.setPointSizeF(face.pointSizeF() * 0.85);
            const qreal floor = QFontMetricsF(smallest).horizontalAdvance(text);
            // Every width the text fits at its smallest size, up to its natural one.
            for (qreal width = std::ceil(floor); width < natural; width += 0.5) {
                const QFont fitted = OV3Text::shrunkToFit(face, text, width, 0.85);
                EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(text), width)
                    << text.toStdString() << " at " << width << " of " << natural;
                EXPECT_GE(fitted.pointSizeF(), face.pointSizeF() * 0.85 - 1e-9);
            }
        }
    }
}

// A cut after a sentence's stop or a comma drops the mark: a stop and an ellipsis read as
// four dots.
TEST(Painting, AWordCutDropsTheStopBeforeItsEllipsis)
{
    const QFontMetricsF metrics(OV3Fonts::system(12).font);
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        { "Przy każdym starcie pobiera polecenia i od razu je wykonuje. Program pomocniczy",
            "Przy każdym starcie pobiera polecenia i od razu je wykonuje…" },
        { "Dzienniki, pamięć podręczna i pliki tymczasowe", "Dzienniki…" },
        { "Sprawdzanie autostartu… Wyłączenie nie usuwa programu", "Sprawdzanie autostartu…" },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString kept = QString::fromUtf8(c.kept);
        // Wide enough for the words before the mark and the mark itself, not for the next word.
        const qsizetype mark = kept.size() - 1;
        const qreal width = metrics.horizontalAdvance(text.left(mark + 1) + QChar(0x2026)) + 1;
        EXPECT_EQ(OV3Text::elidedAtWord(metrics, text, width), kept) << c.text;
        // No width leaves a stop or a comma against the ellipsis.
        for (qreal w = metrics.horizontalAdvance(QStringLiteral("Przy…"));
             w < metrics.horizontalAdvance(text); w += 3) {
            const QString cut = OV3Text::elidedAtWord(metrics, text, w);
            if (cut.size() >= 2 && cut.endsWith(QChar(0x2026))) {
                EXPECT_FALSE(QStringView(u".,;:\u2026").contains(cut.at(cut.size() - 2)))
                    << cut.toStdString() << " at " << w;
            }
        }
    }
}

TEST(Painting, OverflowLayerFollowsItsOwner)
{
    QWidget parent;
    parent.resize(300, 200);
    auto* owner = new QWidget(&parent);
    int painted = 0;
    QRectF lastBody;
    auto* overflow
        = new OV3Overflow(owner, QMargins(10, 12, 10, 20), [&](QPainter&, const QRectF& b) {
              ++painted;
              lastBody = b;
          });
    owner->setGeometry(50, 40, 100, 30);
    ASSERT_TRUE(overflow->isActive());
    parent.show();
    EXPECT_EQ(overflow->layer()->geometry(), QRect(40, 28, 120, 62));
    owner->move(60, 40);
    EXPECT_EQ(overflow->layer()->geometry(), QRect(50, 28, 120, 62));
    parent.grab();
    EXPECT_GT(painted, 0);
    EXPECT_EQ(lastBody, QRectF(10, 12, 100, 30));
    owner->hide();
    EXPECT_TRUE(overflow->layer()->isHidden());
    owner->show();
    EXPECT_FALSE(overflow->layer()->isHidden());
    // The layer sits right under its owner, so siblings added later stay above both.
    auto* sibling = new QWidget(&parent);
    sibling->show();
    const auto children = parent.children();
    EXPECT_EQ(children.indexOf(overflow->layer()) + 1, children.indexOf(owner));

    // Without a parent the owner paints itself.
    QWidget lonely;
    OV3Overflow alone(&lonely, QMargins(5, 5, 5, 5), [](QPainter&, const QRectF&) {});
    EXPECT_FALSE(alone.isActive());
    delete owner;
    EXPECT_EQ(parent.findChildren<QWidget*>().size(), 1);
}

// An owner at the edge of a container no larger than itself: hosted further up, its layer
// lies in the host, round the owner's place there and under the container, and follows the
// container's moves and the owner's visibility.
TEST(Painting, OverflowLayerInAHostReachesBeyondATightContainer)
{
    QWidget host;
    host.resize(300, 200);
    auto* container = new QWidget(&host);
    container->setGeometry(40, 30, 100, 30);
    auto* owner = new QWidget(container);
    owner->setGeometry(0, 0, 100, 30);
    auto* overflow
        = new OV3Overflow(owner, QMargins(10, 12, 10, 20), [](QPainter&, const QRectF&) {});
    overflow->setHost(&host);
    host.show();
    ASSERT_EQ(overflow->layer()->parentWidget(), &host);
    EXPECT_EQ(overflow->layer()->geometry(), QRect(30, 18, 120, 62));
    const auto children = host.children();
    EXPECT_EQ(children.indexOf(overflow->layer()) + 1, children.indexOf(container));
    container->move(60, 50);
    EXPECT_EQ(overflow->layer()->geometry(), QRect(50, 38, 120, 62));
    owner->hide();
    EXPECT_FALSE(overflow->layer()->isVisible());
    owner->show();
    EXPECT_TRUE(overflow->layer()->isVisible());
    // Back in the owner's parent when no host is named.
    overflow->setHost(nullptr);
    EXPECT_EQ(overflow->layer()->parentWidget(), container);
}

// A view builds its controls before it is ever shown and hides those its state does not
// want yet: the layer of a hidden owner must stay off screen when the view comes up, and
// come with its owner when that is shown later, also through a parent made afterwards.
TEST(Painting, OverflowLayerOfAnOwnerHiddenBeforeItsParentIsShownStaysHidden)
{
    struct Case {
        const char* name;
        bool adoptedLater; // built without a parent, then laid into one
        bool shownAgainBeforeParent;
    };
    const Case cases[] = {
        { "built in its parent", false, false },
        { "laid into its parent later", true, false },
        { "hidden, then shown again before the parent", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(300, 200);
        QWidget* owner = c.adoptedLater ? new QWidget : new QWidget(&parent);
        auto* overflow
            = new OV3Overflow(owner, QMargins(4, 4, 4, 4), [](QPainter&, const QRectF&) {});
        if (c.adoptedLater)
            owner->setParent(&parent);
        ASSERT_TRUE(overflow->isActive());
        owner->setVisible(false);
        if (c.shownAgainBeforeParent)
            owner->setVisible(true);
        parent.show();
        const bool ownerShown = c.shownAgainBeforeParent;
        EXPECT_EQ(owner->isVisible(), ownerShown);
        EXPECT_EQ(overflow->layer()->isVisible(), ownerShown);
        owner->show();
        EXPECT_TRUE(overflow->layer()->isVisible());
    }
}
