/*
 * Drives text selection in a one-line block whose long path is shortened in the middle, by sending
 * it mouse and key events directly. The events are handled before the send returns, so the
 * selected text is read straight after. Drag positions are measured with the block's own font on
 * the line it shows, and the results are compared with the full path. A fixture holds the
 * selectable block; a plain one beside it shows what happens without that setting.
 */
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace
{

const QString selectionPath = QStringLiteral(
    "/Users/anna/Library/Application Support/com.example.Notatnik/Cache/2026/grudzien/baza.db");

// The pointer stays at half the block's height, so only x matters on a single line. The held
// argument is the button state after the event, which is why a release passes none.
void selectionMouse(OV3TextBlock& block, QEvent::Type type, qreal x, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(x, block.height() / 2.0),
        block.mapToGlobal(QPointF(x, block.height() / 2.0)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&block, &event);
}

// Drags across the shown line from one place to another, as a hand on the mouse does.
void selectionDrag(OV3TextBlock& block, qreal from, qreal to)
{
    selectionMouse(block, QEvent::MouseButtonPress, from, Qt::LeftButton);
    selectionMouse(block, QEvent::MouseMove, to, Qt::LeftButton);
    selectionMouse(block, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Where a run of the shown line ends, in the block's own points.
qreal selectionEndOf(const OV3TextBlock& block, const QString& run)
{
    // The width is counted from x 0, so the run has to be the beginning of the shown line.
    return QFontMetricsF(block.designFont().font).horizontalAdvance(run);
}

// The block is built before the constructor's body runs. At 260 points the path does not fit, so
// the shown line gets its ellipsis.
struct SelectionBlock {
    SelectionBlock()
    {
        block.setMaxLines(1);
        block.setElideMode(Qt::ElideMiddle);
        block.setSelectable(true);
        block.resize(260, 20);
        block.show();
    }
    OV3TextBlock block { selectionPath, OV3Fonts::system(11), OV3::Palette::ink2() };
};

TEST(TextBlockSelection, ASelectionAcrossTheEllipsisTakesTheWholePathItStandsFor)
{
    SelectionBlock shown;
    OV3TextBlock& block = shown.block;
    // value(0) gives an empty string when there are no lines; the search then returns -1 and the
    // assertion below stops the test.
    const QString line = block.lines().value(0);
    const qsizetype ellipsis = line.indexOf(QChar(0x2026));
    // More than 4 characters have to stand before the ellipsis, as the first drag takes exactly 4
    // of them.
    ASSERT_GT(ellipsis, 4) << line.toStdString();

    // A double click takes the whole path, hidden middle included, and not just the word under the
    // pointer.
    selectionMouse(block, QEvent::MouseButtonDblClick, 10, Qt::LeftButton);
    EXPECT_EQ(block.selectedText(), selectionPath);

    // From the start to a place before the ellipsis: that much of the path's start.
    selectionDrag(block, 0, selectionEndOf(block, line.left(4)));
    EXPECT_EQ(block.selectedText(), selectionPath.left(4));

    // From the ellipsis's far side to the end: the path's end as shown.
    const QString tail = line.mid(ellipsis + 1);
    // The drag starts right behind the ellipsis, so the hidden part must not come along.
    selectionDrag(block, selectionEndOf(block, line.left(ellipsis + 1)), block.width());
    EXPECT_EQ(block.selectedText(), tail);
    // Shows that the text behind the ellipsis really is the path's own ending.
    EXPECT_TRUE(selectionPath.endsWith(tail));

    // Across the ellipsis: what it hides comes along.
    selectionDrag(block, selectionEndOf(block, line.left(1)), block.width());
    EXPECT_EQ(block.selectedText(), selectionPath.mid(1));

    // Emptied first, so text left from before cannot make the check pass.
    QApplication::clipboard()->clear();
    block.setFocus();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(&block, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), selectionPath.mid(1));
}

TEST(TextBlockSelection, ANewTextOrWidthDropsTheSelectionAndAPlainBlockSelectsNothing)
{
    SelectionBlock shown;
    OV3TextBlock& block = shown.block;
    selectionMouse(block, QEvent::MouseButtonDblClick, 10, Qt::LeftButton);
    ASSERT_FALSE(block.selectedText().isEmpty());
    block.resize(200, 20);
    EXPECT_TRUE(block.selectedText().isEmpty());

    // The resize dropped the selection, so a new one is made; without it the check after setText
    // would prove nothing.
    selectionMouse(block, QEvent::MouseButtonDblClick, 10, Qt::LeftButton);
    block.setText(QStringLiteral("/Applications/Notatnik.app"));
    EXPECT_TRUE(block.selectedText().isEmpty());

    // Never made selectable, so neither the drag nor the double click may leave a selection, and
    // it takes no focus.
    OV3TextBlock plain(selectionPath, OV3Fonts::system(11), OV3::Palette::ink2());
    plain.setMaxLines(1);
    plain.resize(260, 20);
    selectionDrag(plain, 0, 200);
    selectionMouse(plain, QEvent::MouseButtonDblClick, 10, Qt::LeftButton);
    EXPECT_TRUE(plain.selectedText().isEmpty());
    EXPECT_EQ(plain.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(block.focusPolicy(), Qt::ClickFocus);
}

} // namespace
