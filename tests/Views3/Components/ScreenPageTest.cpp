/*
 * Puts blocks of known height into a ScreenPage and compares where things land with sums worked
 * out by hand. The page is a scrolled column with an optional banner inside it and an optional
 * footer outside it, and its scroll indicator lies over the content instead of taking width from
 * it. Every test shows its widgets and lets the events settle before it measures, and does so
 * again after a change of layout.
 */
#include "Views3/Components/ScreenPage.h"

#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "support/WidgetStage.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// A window background that its own palette does not give: a child that fills itself from
// the palette shows red or blue over it.
class Backdrop : public QWidget
{
public:
    static QColor colour() { return { 20, 80, 40 }; }

    // The palette is set to colours that paintEvent doesn't use, and child widgets inherit it, so
    // a child filling its own background gives itself away.
    Backdrop()
    {
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::red);
        palette.setColor(QPalette::Base, Qt::blue);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour()); }
};

// Fixes the height and leaves the width to the layout. The caller owns the result until a layout
// or page gives it a parent.
QWidget* block(int height)
{
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

// Runs events a few times over, because one layout pass can ask for another.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(ScreenPageTest, TheWindowShowsThroughAndNothingScrollsSideways)
{
    Backdrop window;
    window.resize(400, 300);
    auto* page = new ScreenPage(&window);
    page->setGeometry(window.rect());
    auto* wide = block(900);
    // Twice the window's 400, so a page that followed its content's width would have to scroll
    // sideways.
    wide->setMinimumWidth(800);
    page->column()->addWidget(wide);
    window.show();
    settle();

    QScrollArea* scroll = page->scrollArea();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(page->scrollIndicator()->isVisible());
    const QImage shot = window.grab().toImage();
    // Sampled near a corner, in the middle and near the bottom, each point inside the 400 by 300
    // window.
    for (const QPoint at : { QPoint(10, 10), QPoint(200, 150), QPoint(300, 290) })
        EXPECT_TRUE(colorsNear(shot.pixelColor(at), Backdrop::colour()))
            << at.x() << "," << at.y() << " " << shot.pixelColor(at).name().toStdString();
}

TEST(ScreenPageTest, TheBannerSlotKeepsItsSpaceWithTheBannerAndLeavesNoneWhenHidden)
{
    ScreenPage page;
    page.resize(400, 600);
    QVBoxLayout* column = page.column();
    column->setSpacing(10);
    column->addWidget(block(50));
    QWidget* banner = block(40);
    page.placeBanner(banner, column, 18);
    QWidget* after = block(30);
    column->addWidget(after);
    column->addStretch(1);
    page.show();
    settle();

    EXPECT_EQ(page.banner(), banner);
    // The first block's 50, the column's spacing of 10 and the banner's own 18 put it at 78. The
    // next block follows after the banner's 40 and another 10, at 128.
    EXPECT_EQ(banner->mapTo(page.content(), QPoint()).y(), 50 + 10 + 18);
    EXPECT_EQ(after->y(), 50 + 10 + 18 + 40 + 10);

    page.setBannerShown(false);
    settle();
    EXPECT_FALSE(banner->isVisible());
    // Back to 60, as if the banner had never been placed.
    EXPECT_EQ(after->y(), 50 + 10) << "neither the banner's space nor the column's spacing stays";

    page.setBannerShown(true);
    settle();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(after->y(), 50 + 10 + 18 + 40 + 10);
}

TEST(ScreenPageTest, TheFooterStaysBelowTheScrollAreaWhileTheContentScrolls)
{
    ScreenPage page;
    page.resize(400, 300);
    page.column()->addWidget(block(1000));
    QWidget* footer = block(60);
    page.setFooter(footer);
    page.show();
    settle();

    EXPECT_FALSE(page.scrollArea()->isAncestorOf(footer));
    // The footer's 60 come off the page's 300, leaving 240 for the scroll area. Content 1000 high
    // can then scroll by 760, and at the end of the bar it sits at y = -760 while the footer has
    // not moved.
    EXPECT_EQ(footer->geometry(), QRect(0, 240, 400, 60));
    EXPECT_EQ(page.scrollArea()->geometry(), QRect(0, 0, 400, 240));
    QScrollBar* bar = page.scrollArea()->verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 1000 - 240);
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(footer->geometry(), QRect(0, 240, 400, 60));
    EXPECT_EQ(page.content()->y(), -(1000 - 240));
}

TEST(ScreenPageTest, TheScrollBarTakesNoWidthSoTheContentAndTheFooterShareTheirEdges)
{
    ScreenPage page;
    page.resize(500, 300);
    page.column()->setContentsMargins(44, 0, 44, 0);
    QWidget* card = block(100);
    page.column()->addWidget(card);
    auto* footer = new QWidget;
    // The same side margins as the page's column, so the two cards line up unless something takes
    // width from one of them.
    auto* footerRow = new QVBoxLayout(footer);
    footerRow->setContentsMargins(44, 0, 44, 0);
    QWidget* footerCard = block(40);
    footerRow->addWidget(footerCard);
    page.setFooter(footer);
    page.show();
    settle();
    const auto rightEdge
        = [&](QWidget* widget) { return widget->mapTo(&page, QPoint(widget->width(), 0)).x(); };
    OV3ScrollIndicator* indicator = page.scrollIndicator();
    EXPECT_FALSE(indicator->isVisible()) << "nothing to scroll";
    // Measured while no bar is shown, as the reference for the check once the content has grown.
    const int fitting = rightEdge(card);
    EXPECT_EQ(fitting, rightEdge(footerCard));

    // Content taller than the area: the bar shows, over the margin, and no edge moves.
    card->setFixedHeight(1000);
    settle();
    ASSERT_TRUE(indicator->isVisible());
    EXPECT_EQ(rightEdge(card), fitting);
    EXPECT_EQ(rightEdge(footerCard), fitting);
    EXPECT_GE(indicator->geometry().left(), fitting) << "the bar lies over the margin only";
    EXPECT_LE(indicator->geometry().right(), page.width() - 1);
    EXPECT_EQ(indicator->maximum(), page.scrollArea()->verticalScrollBar()->maximum());
    // The link runs the other way too: moving the indicator moves the scroll area's own bar,
    // hidden or not.
    indicator->setValue(indicator->maximum());
    EXPECT_EQ(page.scrollArea()->verticalScrollBar()->value(), indicator->maximum());
}

} // namespace
