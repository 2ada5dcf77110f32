#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include "support/LayoutRequests.h"
#include "support/PaintCounter.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

OV3Font figureFont()
{
    return OV3Fonts::system(18, QFont::Black, true);
}

} // namespace

// A live figure whose new text takes the room of the old one is drawn again in its place with
// no layout pass over what holds it; a text that needs other room still asks for one, and
// either way what is painted is the new text.
TEST(OV3TextBlockRelayoutTest, ANewTextAsksForALayoutPassOnlyWhenItNeedsOtherRoom)
{
    const QString first = QStringLiteral("12 %");
    const QString same = QStringLiteral("21 %");
    const QString wider = QStringLiteral("100 %");
    ASSERT_EQ(OV3TextBlock(first, figureFont(), Qt::black).sizeHint(),
        OV3TextBlock(same, figureFont(), Qt::black).sizeHint())
        << "the fixture needs two texts of one width";
    ASSERT_NE(OV3TextBlock(first, figureFont(), Qt::black).sizeHint(),
        OV3TextBlock(wider, figureFont(), Qt::black).sizeHint());

    const struct {
        QString text;
        bool laidOut;
    } cases[] = { { same, false }, { wider, true } };
    for (const auto& c : cases) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* block = new OV3TextBlock(first, figureFont(), Qt::black);
        block->setMaxLines(1);
        layout->addWidget(block, 0, Qt::AlignLeft);
        layout->addStretch(1);
        host.resize(300, 120);
        host.show();
        QCoreApplication::processEvents();
        const QImage before = Pixels::grab(*block);

        LayoutRequests requests;
        host.installEventFilter(&requests);
        block->setText(c.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(requests.count > 0, c.laidOut) << c.text.toStdString();
        EXPECT_EQ(block->size(), block->sizeHint()) << c.text.toStdString();

        OV3TextBlock fresh(c.text, figureFont(), Qt::black);
        fresh.setMaxLines(1);
        fresh.resize(block->size());
        const QImage after = Pixels::grab(*block);
        EXPECT_NE(after, before) << c.text.toStdString();
        EXPECT_EQ(after, Pixels::grab(fresh)) << c.text.toStdString();
    }
}

// A new figure in a block wider than its text draws again only where the old text or the
// new one stands, whatever its alignment, and the block then shows the new text as a block
// drawn whole would.
TEST(OV3TextBlockRelayoutTest, ANewTextOfTheSameRoomIsDrawnOnlyWhereTheTextsStand)
{
    for (const Qt::Alignment alignment : { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight }) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* block = new OV3TextBlock(QStringLiteral("12 %"), figureFont(), Qt::black);
        block->setMaxLines(1);
        block->setAlignment(alignment);
        block->setMinimumWidth(240);
        layout->addWidget(block, 0, Qt::AlignLeft);
        layout->addStretch(1);
        host.resize(300, 120);
        host.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(block->width(), 240);

        PaintedRegions painted(block);
        block->setText(QStringLiteral("21 %"));
        QCoreApplication::processEvents();
        ASSERT_FALSE(painted.regions.isEmpty()) << "not drawn again";
        QRegion region;
        for (const QRegion& each : painted.regions)
            region += each;
        const QRect bounds = region.boundingRect();
        EXPECT_LT(bounds.width(), block->width() / 2) << int(alignment);
        const int textWidth
            = int(QFontMetricsF(figureFont().font).horizontalAdvance(QStringLiteral("21 %")));
        const int textLeft = alignment == Qt::AlignLeft ? 0
            : alignment == Qt::AlignRight               ? block->width() - textWidth
                                                        : (block->width() - textWidth) / 2;
        EXPECT_TRUE(bounds.contains(QRect(textLeft + 1, 0, textWidth - 2, block->height())))
            << int(alignment) << " " << bounds.x() << "+" << bounds.width();

        OV3TextBlock fresh(QStringLiteral("21 %"), figureFont(), Qt::black);
        fresh.setMaxLines(1);
        fresh.setAlignment(alignment);
        fresh.resize(block->size());
        EXPECT_EQ(Pixels::grab(*block), Pixels::grab(fresh)) << int(alignment);
    }
}
