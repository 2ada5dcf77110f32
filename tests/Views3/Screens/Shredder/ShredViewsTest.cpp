/*
 * Tests the parts of the shredder screen: the row of a file, the two banners, the confirmation
 * sheet and the Polish sentences they use. Tables of cases cover the counted texts, the kinds of
 * row and the length of the sheet's list. Wording is checked on ShredTexts directly, and widget
 * tests then compare their titles with its result. Presses end in callbacks supplied by the tests,
 * which only count or record. The sheet's behaviour is tested through a SheetHost3, where
 * present() requests the sheet and shredSettle() lets the events run.
 */
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Graphics/OV3FileIcon.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Foundation/ByteCountText.h"
#include "Models/ShredItem.h"
#include "Views3/Screens/Shredder/RejectionBanner3.h"
#include "Views3/Screens/Shredder/ResultBanner3.h"
#include "Views3/Screens/Shredder/ShredConfirmSheet.h"
#include "Views3/Screens/Shredder/ShredRow3.h"
#include "Views3/Screens/Shredder/ShredTexts.h"
#include "Views3/SheetHost3.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// Passed to the rows in place of the real home folder, so that shortening to "~" gives the same
// result on each machine.
const QString kHome = QStringLiteral("/Users/konto");

// The path is kept as bytes because a file name need not be valid UTF-8.
ShredItemPtr shredItem(const QByteArray& path, bool isDirectory = false, qint64 size = 4096)
{
    return std::make_shared<ShredItem>(path, isDirectory, size);
}

// Handling an event can queue more work, so several passes are made. The number is fixed: this
// does not wait for a condition.
void shredSettle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

QList<ShredItemPtr> shredItems(int count)
{
    QList<ShredItemPtr> items;
    // Numbering starts at 0, and the list test relies on it when it expects "plik-0.txt" first.
    for (int i = 0; i < count; ++i)
        items.append(shredItem("/Users/konto/Desktop/plik-" + QByteArray::number(i) + ".txt"));
    return items;
}

struct ShredRowCase {
    QByteArray path;
    bool isDirectory;
    QString location;
    // Empty for a symbol tile.
    QString tileLabel;
    // A case sets exactly one of the two styles. The test reads symbolStyle without a check when
    // tileStyle is empty, so a case with neither would be undefined behaviour.
    std::optional<OV3::FileIconStyle> tileStyle;
    std::optional<OV3::IconStyle> symbolStyle;
};

class ShredRowTableTest : public ::testing::TestWithParam<ShredRowCase>
{
};

TEST_P(ShredRowTableTest, ShowsTheNameTheFolderAndTheTileOfItsKind)
{
    const ShredRowCase& c = GetParam();
    ShredRow3 row(shredItem(c.path, c.isDirectory), true, kHome, {}, {});
    EXPECT_EQ(
        row.row()->titleText()->text(), QString::fromUtf8(c.path.mid(c.path.lastIndexOf('/') + 1)));
    EXPECT_EQ(row.row()->detailText()->text(), c.location);
    if (c.tileStyle) {
        // The icon's class depends on the kind of item. The cast gives null for the wrong class,
        // and the assertion stops the test before the pointer is used.
        auto* tile = qobject_cast<OV3FileIcon*>(row.iconView());
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->label(), c.tileLabel);
        // The style is worked out from the item's extension and not read from the tile, so this
        // line checks the mapping while the label checks the widget.
        EXPECT_EQ(OV3::fileIconStyleForExtension(ShredTexts::extension(*row.item())), *c.tileStyle);
    } else {
        auto* tile = qobject_cast<OV3Icon3D*>(row.iconView());
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->style(), *c.symbolStyle);
    }
}

// The label is cut to four letters: "numbers" gives "NUMB". "/Users/kontoinne" begins with the
// same characters as the home folder but is not inside it, so it stays whole, as does a home-like
// path on another volume. ".bashrc" counts as having no extension and gets a symbol, and so does a
// directory, even one with an extension.
INSTANTIATE_TEST_SUITE_P(ShredRow3, ShredRowTableTest,
    ::testing::Values(ShredRowCase { "/Users/konto/budget.numbers", false, "~", "NUMB",
                          OV3::FileIconStyle::keynote, std::nullopt },
        ShredRowCase { "/Users/konto/Documents/IMG_1.JPG", false, "~/Documents", "JPG",
            OV3::FileIconStyle::image, std::nullopt },
        ShredRowCase { "/Users/kontoinne/a.qqq", false, "/Users/kontoinne", "QQQ",
            OV3::FileIconStyle::archive, std::nullopt },
        ShredRowCase { "/Volumes/Dysk/Users/konto/.bashrc", false, "/Volumes/Dysk/Users/konto", "",
            std::nullopt, OV3::IconStyle::grey },
        ShredRowCase { "/Users/konto/Zdjęcia.photoslibrary", true, "~", "", std::nullopt,
            OV3::IconStyle::blue }));

TEST(ShredRow3Test, AFolderShowsFolderUnderItsSizeAndAFileOnlyItsSize)
{
    // Both items have the same size, so the size text cannot cause the difference looked for
    // below. The folder is one by its flag, whatever its ".app" ending suggests.
    ShredRow3 folder(shredItem("/Users/konto/Projekty.app", true, 2'000'000), false, kHome, {}, {});
    ShredRow3 file(shredItem("/Users/konto/a.txt", false, 2'000'000), false, kHome, {}, {});
    folder.resize(700, 66);
    file.resize(700, 66);
    const QImage a = folder.grab().toImage();
    // The names and icons differ anyway, so only the strip from x = 560, 90 wide and as high as
    // the row, is compared.
    const QImage b = file.grab().toImage();
    // The second line is the only difference between the two ends of the rows.
    EXPECT_NE(a.copy(560, 0, 90, 66), b.copy(560, 0, 90, 66));
    Screenshots::renderOn(folder, OV3::Palette::windowBgStart(), "shredder-row-folder");
}

TEST(ShredRow3Test, TheTickStoresTheNewValueBeforeTellingTheScreenAndTheRowFollowsTheItem)
{
    const ShredItemPtr item = shredItem("/Users/konto/a.txt");
    std::optional<bool> seen;
    bool removed = false;
    // The callback reads the item at the moment it is called. Seeing false there proves that the
    // value was stored first, and an empty optional would mean that the callback never ran.
    ShredRow3 row(
        item, false, kHome, [&] { seen = item->selected(); }, [&] { removed = true; });
    ASSERT_TRUE(item->selected());
    row.check()->click();
    EXPECT_EQ(seen, false);
    EXPECT_FALSE(row.check()->isOn());
    // Changed on the item and not through the row: the tick must follow at once, with no events
    // run in between.
    item->setSelected(true);
    EXPECT_TRUE(row.check()->isOn());
    EXPECT_FALSE(removed);
    row.removeButton()->click();
    EXPECT_TRUE(removed);
    // Taking it off the list leaves the item as it was.
    EXPECT_TRUE(item->selected());
}

TEST(ShredRow3Test, ANameThatIsNotUtf8IsShownAndKeptByItsBytes)
{
    // The literal is split because a hex escape takes every hex digit that follows: in one piece
    // the "a" would be read as part of "\xff". The byte 0xFF never occurs in UTF-8, so the decoded
    // name cannot be turned back into the path.
    const QByteArray path = "/Users/konto/z\xff"
                            "a.txt";
    ShredRow3 row(shredItem(path), false, kHome, {}, {});
    EXPECT_EQ(row.item()->nativePath(), path);
    // Only the two ends are compared, which leaves open what is shown in place of the bad byte.
    EXPECT_TRUE(row.row()->titleText()->text().startsWith(u'z'));
    EXPECT_TRUE(row.row()->titleText()->text().endsWith(u"a.txt"));
}

struct ShredCountCase {
    qint64 count;
    QString noun;
    // What the Trash sentence calls them.
    QString pronoun;
};

class ShredCountTest : public ::testing::TestWithParam<ShredCountCase>
{
};

TEST_P(ShredCountTest, TheResultAndTheSheetTitleCountFilesInPolish)
{
    const ShredCountCase& c = GetParam();
    // Formatted by the shared function, so the test does not depend on how sizes are rounded or
    // spelt.
    const QString size = OV3::Format::fileSize(123'456);
    const QString counted = QString::number(c.count) + u' ' + c.noun;
    EXPECT_EQ(ShredTexts::resultTitle(c.count, 123'456),
        QStringLiteral("Usunięto ") + counted + QStringLiteral(" (") + size
            + QStringLiteral(") na stałe. Nie ma ") + c.pronoun + QStringLiteral(" w Koszu."));
    EXPECT_EQ(ShredTexts::sheetTitle(c.count, 123'456),
        QStringLiteral("Usunąć ") + counted + QStringLiteral(" (") + size
            + QStringLiteral(") na stałe?"));
}

// Polish uses "plik" for 1 alone and "pliki" for numbers ending in 2 to 4, except 12 to 14; the
// rest, 0 included, take "plików". So 22 gives "pliki" but 12 gives "plików". The pronoun is
// simpler: "go" for 1, "ich" otherwise.
INSTANTIATE_TEST_SUITE_P(ShredTexts, ShredCountTest,
    ::testing::Values(ShredCountCase { 1, "plik", "go" }, ShredCountCase { 3, "pliki", "ich" },
        ShredCountCase { 22, "pliki", "ich" }, ShredCountCase { 0, "plików", "ich" },
        ShredCountCase { 5, "plików", "ich" }, ShredCountCase { 12, "plików", "ich" }));

TEST(ShredResultDetailTest, TheSecondLineAgreesWithTheCountAndNamesWhatWasGone)
{
    const QString one = QStringLiteral(
        "Ten plik został usunięty trwale - nie ma go w Koszu i nie da się go przywrócić przez "
        "Finder.");
    const QString many = QStringLiteral(
        "Te pliki zostały usunięte trwale - nie ma ich w Koszu i nie da się ich przywrócić "
        "przez Finder.");
    // The singular sentence belongs to exactly 1, so 21 takes the plural. Missing files are
    // counted on their own: one name gives "pliku", two give "plików". When nothing was deleted
    // but names are missing, the sentence about the missing files stands alone.
    const struct {
        qint64 count;
        QStringList vanished;
        QString expected;
    } cases[] = {
        { 1, {}, one },
        { 2, {}, many },
        { 21, {}, many },
        { 0, {}, QStringLiteral("Nic nie zostało usunięte.") },
        { 1, { QStringLiteral("a.txt") }, one + QStringLiteral(" Nie znaleziono pliku: a.txt") },
        { 0, { QStringLiteral("a.txt"), QStringLiteral("b") },
            QStringLiteral("Nie znaleziono plików: a.txt, b") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShredTexts::resultDetail(c.count, c.vanished), c.expected)
            << c.count << ' ' << c.vanished.join(u'|').toStdString();
}

TEST(ShredBannerTest, BothBannersSayWhatTheyAreGivenAndCloseThroughTheirAction)
{
    // One banner adds 1 and the other 10, so a total of 11 shows that each action ran once.
    int closed = 0;
    RejectionBanner3 rejection(
        QStringLiteral("Nie można zniszczyć katalogu systemowego"), [&] { ++closed; });
    EXPECT_EQ(rejection.titleText()->text(), QStringLiteral("Nie dodano do niszczarki"));
    EXPECT_EQ(
        rejection.detailText()->text(), QStringLiteral("Nie można zniszczyć katalogu systemowego"));
    rejection.closeButton()->click();
    ResultBanner3 result(3, 5'000'000, [&] { closed += 10; });
    EXPECT_EQ(result.titleText()->text(), ShredTexts::resultTitle(3, 5'000'000));
    EXPECT_EQ(result.detailText()->text(),
        QStringLiteral("Te pliki zostały usunięte trwale - nie ma ich w Koszu i nie da się ich "
                       "przywrócić przez Finder."));
    result.closeButton()->click();
    EXPECT_EQ(closed, 11);
    EXPECT_EQ(rejection.closeButton()->symbol(), QStringLiteral("xmark"));

    // heightForWidth returns a negative number when the height does not depend on the width, and
    // then the size hint is used. The banners are in no layout here, so they need a size before
    // they are drawn.
    rejection.resize(640,
        rejection.heightForWidth(640) > 0 ? rejection.heightForWidth(640)
                                          : rejection.sizeHint().height());
    result.resize(640, result.sizeHint().height());
    Screenshots::renderOn(rejection, OV3::Palette::windowBgStart(), "shredder-banner-rejection");
    Screenshots::renderOn(result, OV3::Palette::windowBgStart(), "shredder-banner-result");
}

struct ShredListCase {
    int count;
    int names;
    // Empty when all names fit and no counting line is expected.
    QString more;
};

class ShredSheetListTest : public ::testing::TestWithParam<ShredListCase>
{
};

TEST_P(ShredSheetListTest, ListsFiveNamesAndCountsTheRest)
{
    const ShredListCase& c = GetParam();
    ShredConfirmSheet sheet(shredItems(c.count), 1, {}, {});
    const QList<OV3TextBlock*>& lines = sheet.listLines();
    // The counting line is one extra: 40 files give 5 names and 1 line, 6 in all. The size is
    // asserted first because the lines are indexed below.
    ASSERT_EQ(lines.size(), c.names + (c.more.isEmpty() ? 0 : 1));
    for (int i = 0; i < c.names; ++i) {
        EXPECT_EQ(lines[i]->text(), QStringLiteral("plik-%1.txt").arg(i));
    }
    if (!c.more.isEmpty()) {
        EXPECT_EQ(lines.last()->text(), c.more);
    }
}

// The edge lies between 5 and 6: five files are all listed, while a sixth is counted as "i 1
// więcej" and not named, although it would take the same single line.
INSTANTIATE_TEST_SUITE_P(ShredConfirmSheet, ShredSheetListTest,
    ::testing::Values(ShredListCase { 1, 1, {} }, ShredListCase { 5, 5, {} },
        ShredListCase { 6, 5, QStringLiteral("i 1 więcej") },
        ShredListCase { 40, 5, QStringLiteral("i 35 więcej") }));

class ShredConfirmSheetTest : public ::testing::Test
{
protected:
    QWidget window;
    // A child of the window, which deletes it.
    SheetHost3* host = nullptr;
    int confirmed = 0;
    int cancelled = 0;
    int shown = 0;

    ShredConfirmSheetTest()
    {
        window.resize(1100, 760);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new SheetHost3(&window);
        // The host is placed by hand over the whole window, so the window must have its size by
        // now.
        host->setGeometry(window.rect());
    }

    // The sheet as the screen asks for it: made anew at each showing.
    void present(QList<ShredItemPtr> items, qint64 bytes)
    {
        // The factory captures the items and bytes by value, so it does not depend on the
        // arguments of this call still being there. The sheet's own cancel action and the host's
        // callback both add to the same counter, so a test expecting 1 also notices if both fire.
        host->request(
            QStringLiteral("shred-confirm"),
            [this, items, bytes] {
                ++shown;
                return new ShredConfirmSheet(
                    items, bytes, [this] { ++confirmed; }, [this] { ++cancelled; });
            },
            [this] { ++cancelled; });
        window.show();
        shredSettle();
    }
    ShredConfirmSheet* sheet() const
    {
        // Looked up at each call, so it does not go stale when a sheet is replaced. It is null
        // when no sheet of this type is showing.
        return qobject_cast<ShredConfirmSheet*>(host->currentSheet());
    }
};

TEST_F(ShredConfirmSheetTest, TheButtonWakesOnlyWithTheTickAndTheTitleShowsTheBytesAsGiven)
{
    // Two items of 4096 bytes add up to 8192, far from the 777,000,000 passed in, so the title can
    // only come from the given number and not from a sum.
    present(shredItems(2), 777'000'000);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->titleText()->text(), ShredTexts::sheetTitle(2, 777'000'000));
    // Read out as the sheet's heading, with its text.
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(sheet()->titleText());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::Heading);
    EXPECT_EQ(title->text(QAccessible::Name), ShredTexts::sheetTitle(2, 777'000'000));
    EXPECT_FALSE(sheet()->confirmButton()->isEnabled());
    Screenshots::grab(window, "shredder-sheet");
    sheet()->understoodBox()->click();
    EXPECT_TRUE(sheet()->confirmButton()->isEnabled());
    // Ticked, cleared and ticked again: the button has to follow the box both ways, not just wake
    // once.
    sheet()->understoodBox()->click();
    EXPECT_FALSE(sheet()->confirmButton()->isEnabled());
    sheet()->understoodBox()->click();
    sheet()->confirmButton()->click();
    EXPECT_EQ(confirmed, 1);
}

TEST_F(ShredConfirmSheetTest, ReturnConfirmsNothingAndEscapeKeepsTheFiles)
{
    present(shredItems(2), 1000);
    ASSERT_NE(sheet(), nullptr);
    // With the box ticked and the button focused, nothing but the sheet's own handling of Return
    // stands in the way of confirming. The key is tried on the button and on the host.
    sheet()->understoodBox()->click();
    sheet()->confirmButton()->setFocus();
    QTest::keyClick(sheet()->confirmButton(), Qt::Key_Return);
    QTest::keyClick(host, Qt::Key_Return);
    EXPECT_EQ(confirmed, 0);
    QTest::keyClick(sheet()->confirmButton(), Qt::Key_Escape);
    shredSettle();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
}

TEST_F(ShredConfirmSheetTest, AReopenedSheetStartsWithoutTheTick)
{
    present(shredItems(1), 1000);
    sheet()->understoodBox()->click();
    ASSERT_TRUE(sheet()->understood());
    // The first sheet is withdrawn and the events run before the same key is requested again. The
    // count of 2 below then shows that a new sheet was built and the ticked one not reused.
    host->withdraw(QStringLiteral("shred-confirm"));
    shredSettle();
    present(shredItems(1), 1000);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(sheet()->understood());
    EXPECT_FALSE(sheet()->confirmButton()->isEnabled());
}

TEST_F(ShredConfirmSheetTest, AVeryLongNameStaysOnOneLineElidedInTheMiddle)
{
    // 9 + 300 + 11 = 320 characters, too many for one line. Different words at the two ends show
    // which parts survive.
    const QByteArray name = "poczatek-" + QByteArray(300, 'x') + "-koniec.txt";
    present({ shredItem("/Users/konto/" + name) }, 1000);
    ASSERT_NE(sheet(), nullptr);
    // These are the lines as laid out, not the full text, so the ellipsis can be seen. Cutting in
    // the middle keeps the extension readable.
    const QStringList lines = sheet()->listLines().first()->lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(u"poczatek")) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(u"koniec.txt")) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(u'…'));
}

} // namespace
