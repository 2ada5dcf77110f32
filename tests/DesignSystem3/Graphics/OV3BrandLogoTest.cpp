/*
 * Checks which picture the brand logo takes and how it is drawn into its rounded square. The
 * loading test writes real files into a temporary folder and hands lists of their paths to
 * loadLogo, which yields the first picture it can read or nothing. The painting tests pass a
 * picture, or none, to the static paint on an otherwise empty image and then probe single pixels,
 * so alpha tells what was drawn and what was clipped.
 */
#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "support/Pixels.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class OV3BrandLogoTest : public ::testing::Test
{
protected:
    QString picture(const QString& name, QColor colour, QSize size = QSize(8, 8))
    {
        // A QImage made from a size starts with undefined pixels, so the fill has to come before
        // the save.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }
    // Gives a path that exists but holds no picture data, which is a different failure from a path
    // that does not exist. The QFile closes on leaving the function, so the bytes are written out
    // before the path is used.
    QString broken(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return path;
    }

    // Each test gets its own fixture and so its own folder; the folder and its files are removed
    // with it.
    QTemporaryDir folder;
};

} // namespace

TEST_F(OV3BrandLogoTest, FirstReadablePictureWins)
{
    const QString logo = picture(QStringLiteral("logo.png"), Qt::red);
    const QString icon = picture(QStringLiteral("icon.png"), Qt::blue);
    const QString missing = folder.filePath(QStringLiteral("absent.png"));
    const QString unreadable = broken(QStringLiteral("bad.png"));
    const struct {
        QStringList locations;
        std::optional<QColor> found;
    } cases[] = {
        { { logo, icon }, QColor(Qt::red) },
        { { missing, icon, logo }, QColor(Qt::blue) },
        // A picture that cannot be read is passed over for the next one.
        { { unreadable, icon }, QColor(Qt::blue) },
        { { missing, unreadable }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const auto& c : cases) {
        const auto found = OV3BrandLogo::loadLogo(c.locations);
        // Has to be an ASSERT: past it both optionals agree, so checking found alone is enough
        // before c.found is dereferenced.
        ASSERT_EQ(found.has_value(), c.found.has_value())
            << c.locations.join(QLatin1Char(' ')).toStdString();
        if (found) {
            EXPECT_EQ(found->pixelColor(0, 0), *c.found);
        }
    }
}

TEST_F(OV3BrandLogoTest, CornerFollowsTheRatio)
{
    const struct {
        qreal size, radius;
    } cases[] = { { 28, 6.3 }, { 40, 9 }, { 46, 10.35 } };
    // The radius is 0.225 of the size: 28 gives 6.3, 40 gives 9 and 46 gives 10.35.
    for (const auto& c : cases) {
        OV3BrandLogo logo(c.size);
        EXPECT_NEAR(logo.cornerRadius(), c.radius, 1e-9) << c.size;
        EXPECT_EQ(logo.sizeHint(), QSize(int(c.size), int(c.size)));
    }
}

TEST_F(OV3BrandLogoTest, AWidePictureFillsTheSquareAndLosesItsSides)
{
    // Left half red, right half blue, twice as wide as high.
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            wide.setPixelColor(x, y, Qt::blue);
    const QImage image = Pixels::paint(QSize(40, 40),
        [&](QPainter& p) { OV3BrandLogo::paint(p, QRectF(0, 0, 40, 40), 0.225, wide); });
    // Scaled to a height of 40 the picture is 80 wide and loses 20 on each side. The colour seam
    // falls at x = 20, so both probes lie 8 pixels clear of the blending there.
    EXPECT_TRUE(Pixels::near(Pixels::at(image, 12, 20), Qt::red, 30));
    EXPECT_TRUE(Pixels::near(Pixels::at(image, 28, 20), Qt::blue, 30));
    // Filled to the top and bottom edges, but the rounded corners are cut away.
    EXPECT_GT(Pixels::at(image, 20, 0).alpha(), 200);
    // The radius is 0.225 × 40 = 9, and the whole corner pixel lies outside that arc.
    EXPECT_EQ(Pixels::at(image, 0, 0).alpha(), 0);
}

TEST_F(OV3BrandLogoTest, WithoutAPictureTheOrbStandsInAndItsGlowIsCut)
{
    // The 28-wide square sits 20 pixels in from each edge, which leaves room for an uncut glow to
    // show up.
    const QImage image = Pixels::paint(QSize(68, 68),
        [&](QPainter& p) { OV3BrandLogo::paint(p, QRectF(20, 20, 28, 28), 0.225, std::nullopt); });
    // Inside: the brand sphere; outside the rounded square nothing, not even the glow.
    const QColor inside = Pixels::at(image, 30, 28);
    EXPECT_GT(inside.alpha(), 200);
    EXPECT_GT(inside.blue(), inside.red());
    // The square is part of the whole image, so equal counts of visible pixels mean that none lies
    // outside it.
    EXPECT_EQ(Pixels::count(image, [](const QColor& c) { return c.alpha() > 0; }),
        Pixels::count(image.copy(20, 20, 28, 28), [](const QColor& c) { return c.alpha() > 0; }));
}
