/*
 * Draws every registered shot and saves it as a picture. For each one the test checks its symbols,
 * places the component on a fresh stage, puts it in its state, then crops, checks and saves the
 * image. The checks catch blank or clipped pictures but do not compare them with a reference, so
 * how they look is left to people.
 */
#include "Gallery.h"
#include "Platform/Symbols.h"
#include "support/BuildFolders.h"
#include "support/Screenshots.h"
#include "support/WidgetStage.h"

#include <gtest/gtest.h>

namespace
{

// Whether anything but the card's own colour was drawn.
bool drawsSomething(const QImage& image)
{
    // A single differing pixel is enough, so this detects only a fully blank picture.
    const QRgb card = WidgetStage::background().rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != card)
                return true;
    return false;
}

} // namespace

TEST(Gallery, EveryComponentInEveryStateIsDrawn)
{
    ASSERT_FALSE(BuildFolders::build().isEmpty());
    // With no family registered the loops would do nothing and the test would pass.
    ASSERT_FALSE(GalleryFamily::all().empty());
    for (const GalleryFamily* family : GalleryFamily::all()) {
        for (const GalleryShot& shot : family->shots()) {
            const QString file = family->name + QLatin1Char('-') + shot.name;
            SCOPED_TRACE(file.toStdString());
            for (const QString& symbol : shot.symbols)
                EXPECT_TRUE(Platform::Symbols::resolves(symbol)) << symbol.toStdString();

            // Pictures show the end state of every motion.
            WidgetStage stage({ 900, 500 });
            // Set before the component is placed, so that it never starts a motion in the first
            // place.
            stage.accessibility->reduce = true;
            QWidget* widget
                = stage.place(shot.make(), { galleryMargin, galleryMargin }, shot.width);
            // Taken after placing, when the size is settled. A component 560 wide needs 560 + 2 *
            // 28 = 616.
            const QSize expected = widget->size() + QSize(2 * galleryMargin, 2 * galleryMargin);
            // QImage::copy fills areas outside the source with blank pixels, so a component too
            // large for the stage would still give a picture of the expected size. These two
            // checks stop that first.
            ASSERT_LE(expected.width(), stage.card.width());
            ASSERT_LE(expected.height(), stage.card.height());
            if (shot.state)
                shot.state(widget);
            const QImage picture = stage.shot().copy(QRect(QPoint(0, 0), expected));
            EXPECT_EQ(picture.size(), expected);
            EXPECT_FALSE(widget->size().isEmpty());
            EXPECT_TRUE(drawsSomething(picture));
            EXPECT_TRUE(Screenshots::save(picture, file));
        }
    }
}
