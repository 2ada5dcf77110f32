/*
 * Checks the modal panel's fixed size and title bar layout in two set-ups: with everything
 * supplied, and with neither icon nor close action. Each test shows the panel and processes events
 * before it reads geometry, so that pending layout work is done. Both hand over oversized content,
 * so a panel that followed its content would fail.
 */
#include "DesignSystem/OVComponents/OVModal.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Content that would like far more room than the panel has.
QWidget* tallContent()
{
    auto* content = new QLabel(QStringLiteral("Nowości"));
    // The minimum lies well below both panel sizes tested, so the content can be squeezed to fit.
    content->setMinimumSize(100, 50);
    content->resize(900, 2000);
    return content;
}

} // namespace

TEST(OVModalTest, PanelKeepsItsSizeWithTitleBarDividerAndContent)
{
    // The close callback holds this by reference, so it is declared before the modal and outlives
    // it.
    int closes = 0;
    auto* header = new QPushButton(QStringLiteral("Pokaż wszystko"));
    OVModal modal(
        QStringLiteral("Co nowego"), QStringLiteral("sparkles"), 560, 620, [&closes] { ++closes; },
        header, tallContent());
    modal.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.size(), QSize(560, 620));
    ASSERT_TRUE(modal.iconView());
    EXPECT_EQ(modal.iconView()->x(), 24);
    EXPECT_EQ(modal.titleLabel()->text(), QStringLiteral("Co nowego"));
    EXPECT_GT(modal.titleLabel()->x(), modal.iconView()->geometry().right());
    // Trailing: the header accessory, then the close button at the right inset.
    ASSERT_TRUE(modal.closeButton());
    // QRect::right() is the last pixel inside, hence the extra 1: 560 - 24 - 1 = 535.
    EXPECT_EQ(modal.closeButton()->geometry().right(), 560 - 24 - 1);
    // Counts the free pixels between the two: a header ending at 500 and a button starting at 513
    // leave 12.
    EXPECT_EQ(modal.closeButton()->x() - header->geometry().right() - 1, 12);
    EXPECT_EQ(modal.closeButton()->symbol(), QStringLiteral("xmark.circle.fill"));
    EXPECT_EQ(modal.closeButton()->toolTip(), QStringLiteral("Zamknij"));
    EXPECT_EQ(modal.closeButton()->accessibleName(), QStringLiteral("Zamknij"));
    EXPECT_EQ(modal.divider()->width(), 560);
    EXPECT_EQ(modal.divider()->height(), 1);
    QTest::mouseClick(modal.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST(OVModalTest, WithoutCloseActionOrIconThereIsNeitherButtonNorSymbol)
{
    OVModal modal(QStringLiteral("Dziennik"), std::nullopt, 400, 300, {}, nullptr, tallContent());
    modal.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(modal.closeButton());
    EXPECT_FALSE(modal.iconView());
    // Also catches a button that exists in the panel although closeButton() returns none.
    EXPECT_TRUE(modal.findChildren<OV3SymbolButton*>().isEmpty());
    EXPECT_EQ(modal.titleLabel()->x(), 24) << "no gap is kept for a symbol";
    EXPECT_EQ(modal.size(), QSize(400, 300));
}
