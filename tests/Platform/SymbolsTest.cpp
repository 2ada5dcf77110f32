/*
 * Draws symbols by name into a small off-screen image and counts the pixels they leave, so a glyph
 * is judged by its ink and not by how it was looked up. The icon font has to be installed, or the
 * first test stops before it draws anything.
 */
#include "Platform/Symbols.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{

int inkPixels(const QString& name, QFont::Weight weight)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Platform::Symbols::draw(painter, name, QRectF(0, 0, 40, 40), 20, weight, Qt::white);
    painter.end();
    int ink = 0;
    // Only pixels more than half opaque count, so the faint edges of smoothing are no ink.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ink += qAlpha(image.pixel(x, y)) > 128;
    return ink;
}

} // namespace

TEST(Symbols, EveryNameInTheTableDrawsInk)
{
    ASSERT_FALSE(Platform::Symbols::iconFamily().isEmpty())
        << "install fonts-materialdesignicons-webfont";
    const QStringList names = Platform::Symbols::names();
    EXPECT_TRUE(names.contains("sparkles"));
    for (const QString& name : names)
        EXPECT_GT(inkPixels(name, QFont::Normal), 10) << name.toStdString();
}

TEST(Symbols, BoldStrokesHeavierAndUnknownNamesDrawNothing)
{
    EXPECT_GT(inkPixels("xmark", QFont::Bold), inkPixels("xmark", QFont::Normal));
    EXPECT_GT(inkPixels("sparkles", QFont::Bold), inkPixels("sparkles", QFont::Normal));
    EXPECT_FALSE(Platform::Symbols::resolves("no.such.symbol"));
    EXPECT_EQ(inkPixels("no.such.symbol", QFont::Bold), 0);
    // 13 times 1.25 is 16.25, for width and height alike.
    EXPECT_EQ(Platform::Symbols::size(13), QSizeF(16.25, 16.25));
}
