/*
 * Renders the info box and the task card on a WidgetStage and reads pixels, geometry and click
 * counts back. The info box tests compare each tone's look with the palette, then try the button
 * and the wrapping. The task card tests share a fixture whose clock is a plain number: a test
 * hovers or presses, moves that number on and then reads the settled state. Pixel positions are
 * written as the widget's place on the stage plus an offset inside it.
 */
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TaskCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Platform/Symbols.h"
#include "support/WidgetStage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

const QString kLongMessage = QStringLiteral(
    "Bez pełnego dostępu do dysku część folderów biblioteki pozostaje zamknięta, więc wynik "
    "skanowania będzie mniejszy niż to, co naprawdę zajmuje miejsce na tym Macu.");

// The label is short and left-aligned, as QLabel is by default, so a pixel taken at mid-width
// shows the card's fill and not text.
QWidget* cardContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(22, 22, 22, 22);
    column->addWidget(new QLabel(QStringLiteral("Śmieci")));
    return content;
}

} // namespace

TEST(InfoBoxTest, ToneGivesSymbolColourAndTint)
{
    struct Case {
        OV3InfoTone tone;
        const char* symbol;
        QColor symbolColor;
        QColor tint;
    };
    const Case cases[] = {
        { OV3InfoTone::info, "info.circle", OV3::Palette::ink3(), Qt::transparent },
        { OV3InfoTone::warn, "exclamationmark.triangle", OV3::Palette::vWarn(),
            OV3::Badge::warnBg() },
        { OV3InfoTone::bad, "exclamationmark.circle", OV3::Palette::vBad(), OV3::Badge::highBg() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const auto look = OV3InfoBox::look(c.tone);
        EXPECT_EQ(look.symbol, QString::fromLatin1(c.symbol));
        EXPECT_TRUE(Platform::Symbols::resolves(look.symbol));
        EXPECT_EQ(look.symbolColor, c.symbolColor);
        // Qt::transparent has alpha 0, so the info tone may carry no tint at all. The tint's
        // colour is judged by the pixel below.
        EXPECT_EQ(look.tint.alpha(), c.tint.alpha());

        // The tint lies over the opaque glass fill.
        WidgetStage stage({ 520, 200 });
        auto* box = stage.place(
            new OV3InfoBox(QStringLiteral("Uwaga"), QStringLiteral("Krótko."), c.tone), { 10, 10 },
            480);
        // Column 480 is 470 points into a box 480 wide, well to the right of the short text, so
        // only the fill and the tint are sampled.
        const QColor inside = stage.shot().pixelColor(10 + 470, 10 + box->height() / 2);
        EXPECT_TRUE(colorsNear(inside, overBackground(c.tint, OV3::Palette::glass()), 2));
    }
}

TEST(InfoBoxTest, ButtonOnlyWithBothLabelAndActionAndLongMessagesWrap)
{
    int clicks = 0;
    // Each of these boxes lacks one half of the pair: the first has a label and no action, the
    // second an action and no label.
    OV3InfoBox onlyTitle(QStringLiteral("Brak dostępu"), kLongMessage, OV3InfoTone::warn,
        QStringLiteral("Otwórz ustawienia"));
    OV3InfoBox onlyAction(QStringLiteral("Brak dostępu"), kLongMessage, OV3InfoTone::warn,
        std::nullopt, [&clicks] { ++clicks; });
    EXPECT_FALSE(onlyTitle.actionButton());
    EXPECT_FALSE(onlyAction.actionButton());

    WidgetStage stage({ 560, 300 });
    auto* box = stage.place(
        new OV3InfoBox(QStringLiteral("Brak dostępu"), kLongMessage, OV3InfoTone::warn,
            QStringLiteral("Otwórz ustawienia"), [&clicks] { ++clicks; }),
        { 10, 10 }, 520);
    // The message wraps, so the height has to be asked for at the final width, and pending layout
    // events must run before lines and geometry are read.
    box->resize(520, box->heightForWidth(520));
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->actionButton());
    QTest::mouseClick(box->actionButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(box->messageText()->lines().size(), 1);
    EXPECT_FALSE(box->messageText()->isTruncated());
    // The button sits at the trailing edge, its top with the title's.
    EXPECT_EQ(box->actionButton()->geometry().right(), 520 - 18 - 1);
    EXPECT_EQ(box->actionButton()->y(), box->titleText()->y());
    EXPECT_EQ(box->titleText()->y(), 14);
}

class TaskCardTest : public ::testing::Test
{
protected:
    WidgetStage stage { { 480, 320 } };
    // Counts calls of the card's action. GoogleTest builds a new fixture for each test, so it
    // starts at 0 every time.
    int clicks = 0;
    // The time the card sees. It stands still until a test adds to it, so animations end only when
    // told to.
    qint64 ms = 1000;

    // At (40, 60), 300 wide and 200 high, the card covers columns 40 to 339 and rows 60 to 259;
    // the pixel tests count from there.
    OV3TaskCard* card()
    {
        auto* c = new OV3TaskCard([this] { ++clicks; }, cardContent(), 200, 0, 26);
        c->setClock([this] { return ms; });
        stage.place(c, { 40, 60 }, 300);
        return c;
    }
};

TEST_F(TaskCardTest, TakesItsMinimumHeightAndAClickAnywhereInside)
{
    OV3TaskCard* c = card();
    EXPECT_EQ(c->height(), 200);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(150, 190)); // empty padding of the card
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(1, 1)); // outside the rounded corner
    EXPECT_EQ(clicks, 1);
}

TEST_F(TaskCardTest, HoverLiftsTheCardAndDeepensItsBorderAndShadow)
{
    OV3TaskCard* c = card();
    const QImage rest = stage.shot();
    EXPECT_EQ(rest.pixelColor(40 + 150, 60 + 100), OV3::Palette::glass());
    EXPECT_TRUE(colorsNear(rest.pixelColor(40 + 150, 60 + 199), OV3::Palette::line(), 4));

    WidgetStage::hover(c, true);
    ms += 1000;
    EXPECT_DOUBLE_EQ(c->lift(), 3);
    const QImage lifted = stage.shot();
    // The bottom edge has risen by 3 pt and the hairline is the glass line now.
    EXPECT_TRUE(colorsNear(lifted.pixelColor(40 + 150, 60 + 196),
        overBackground(OV3::Palette::lineGlass(), OV3::Palette::glass()), 4));
    // Row 199 held the border at rest. With a lift of 3 the card now ends at row 196, so this one
    // lies outside it.
    EXPECT_NE(lifted.pixelColor(40 + 150, 60 + 199), OV3::Palette::glass());
    EXPECT_LT(lifted.pixelColor(40 + 150, 60 + 215).lightness(),
        rest.pixelColor(40 + 150, 60 + 215).lightness())
        << "the hovered shadow is deeper";
}

TEST_F(TaskCardTest, ReduceMotionChangesTheLookButNeverLifts)
{
    stage.accessibility->reduce = true;
    OV3TaskCard* c = card();
    WidgetStage::hover(c, true);
    ms += 1000;
    EXPECT_TRUE(c->isHovered());
    EXPECT_DOUBLE_EQ(c->lift(), 0);
    EXPECT_EQ(c->look().stroke, OV3::Palette::lineGlass());
    const QImage shot = stage.shot();
    // Unlifted, the card ends at row 199 and row 197 is still fill. A lift of 3 would have put
    // this pixel below the card.
    EXPECT_EQ(shot.pixelColor(40 + 150, 60 + 197), OV3::Palette::glass());
}

TEST_F(TaskCardTest, PressShrinksTheWholeCard)
{
    OV3TaskCard* c = card();
    // The button stays down while the scale is read, and the release at the same point completes
    // the click.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(150, 100));
    ms += 1000;
    EXPECT_NEAR(c->pressStyle().scale(), 0.98, 1e-9);
    const QImage pressed = stage.shot();
    // 2 % of 300 pt leaves 3 pt clear at each side.
    EXPECT_NE(pressed.pixelColor(40 + 1, 60 + 100), OV3::Palette::glass());
    EXPECT_EQ(pressed.pixelColor(40 + 5, 60 + 100), OV3::Palette::glass());
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(clicks, 1);
}
