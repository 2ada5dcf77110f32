/*
 * Renders the illustrated components, such as orbs, icons, rings, scan cards, shields and ambient
 * backgrounds, onto a dark stage and saves the pictures. Each test fills the stage through a
 * layout and then calls save, which shows it, moves the manual clock on and grabs the image. The
 * automatic check is slight: a picture must be written and differ from the bare background, and
 * judging its looks is left to people. Components given the manual clock must get it before save,
 * because their loops start when the stage is shown.
 */
#include "DesignSystem3/Graphics/OV3Ambient.h"
#include "DesignSystem3/Graphics/OV3AnimatedScanBar.h"
#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Graphics/OV3FileIcon.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Graphics/OV3ScanActivityGlyph.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Graphics/OV3ScanRing.h"
#include "DesignSystem3/Graphics/OV3Tarcza.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "support/FakeAccessibility.h"
#include "support/ManualMsClock.h"
#include "support/Pixels.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// Pictures for people to look at: each component on the window's dark background, at a
// fixed moment of a fixed clock so every run draws the same frame.
class ArtGalleryTest : public ::testing::Test
{
protected:
    ArtGalleryTest()
    {
        QPalette dark;
        dark.setColor(QPalette::Window, OV3::Palette::windowBgStart());
        stage.setPalette(dark);
        // Makes the stage paint its palette colour itself, the same colour that save later counts
        // as background.
        stage.setAutoFillBackground(true);
    }

    QGridLayout* grid(int spacing = 36)
    {
        // Constructing the layout with the stage as parent installs it there. A widget holds a
        // single layout, so a test calls this once at most.
        auto* layout = new QGridLayout(&stage);
        layout->setContentsMargins(48, 48, 48, 48);
        layout->setSpacing(spacing);
        return layout;
    }

    // Shows the stage, lets the loops start, moves the clock and saves the picture; the
    // picture must show more than the bare background.
    void save(const QString& name, qint64 advanceMs = 0)
    {
        // The order matters: showing the stage and handling its events starts the loops at the
        // clock's first value, and only then does the advance put them at a known phase. Moving
        // the clock earlier would shift their start as well.
        stage.show();
        QCoreApplication::processEvents();
        time.advance(advanceMs);
        // Paints at once, where an update would wait for the event loop.
        stage.repaint();
        const QImage image = Pixels::grab(stage);
        ASSERT_TRUE(Screenshots::save(image, name)) << name.toStdString();
        const QColor background = OV3::Palette::windowBgStart();
        // A pixel counts only if it is more than 4 away from the background, so slight rounding is
        // not taken for content.
        EXPECT_GT(
            Pixels::count(image, [&](const QColor& c) { return !Pixels::near(c, background, 4); }),
            100)
            << name.toStdString();
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };
    ManualMsClock time;
    // Declared last and therefore destroyed first, so its child widgets go while the clock and the
    // accessibility fake still exist.
    QWidget stage;
};

} // namespace

TEST_F(ArtGalleryTest, Orbs)
{
    auto* layout = grid(60);
    const struct {
        OV3::OrbStyle style;
        qreal size;
        const char* symbol;
    } orbs[] = { { OV3::OrbStyle::brand, 190, "sparkles" },
        { OV3::OrbStyle::green, 150, "trash.fill" },
        { OV3::OrbStyle::pink, 120, "hand.raised.fill" }, { OV3::OrbStyle::amber, 80, "flame" },
        { OV3::OrbStyle::teal, 40, "square.on.square" }, { OV3::OrbStyle::red, 28, "xmark.bin" } };
    int column = 0;
    for (const auto& o : orbs) {
        // The final flag is true for the second orb alone, as the column is only advanced when the
        // orb is added to the layout.
        auto* orb = new OV3Orb(o.style, o.size, QString::fromUtf8(o.symbol), 0.44, column == 1);
        orb->setClock(time.clock());
        layout->addWidget(orb, 0, column++, Qt::AlignCenter);
    }
    // The same sphere with the light following a pointer at the lower right.
    auto* followed = new OV3Orb(
        OV3::OrbStyle::blue, 150, QStringLiteral("sparkles"), 0.44, false, QPointF(0.8, 0.6));
    // Fixes the parallax switch to on, so the picture does not depend on what the switch would
    // otherwise answer.
    followed->setParallaxSwitch([] { return true; });
    // Takes two columns of the second row, giving this large orb room under the first two.
    layout->addWidget(followed, 1, 0, 1, 2, Qt::AlignCenter);
    save(QStringLiteral("orbs"), 1250);
}

TEST_F(ArtGalleryTest, TilesAndObjectIcons)
{
    auto* layout = grid(28);
    int column = 0;
    for (const auto& [style, symbol] : { std::pair { OV3::IconStyle::green, "trash.fill" },
             { OV3::IconStyle::blue, "gearshape.fill" }, { OV3::IconStyle::amber, "flame.fill" },
             { OV3::IconStyle::pink, "hand.raised.fill" }, { OV3::IconStyle::violet, "cpu" },
             { OV3::IconStyle::grey, "doc.fill" } }) {
        // Sizes alternate along the row: even columns get 56, odd ones 40.
        const qreal side = column % 2 ? 40 : 56;
        layout->addWidget(new OV3Icon3D(style, side, QString::fromUtf8(symbol)), 0, column++);
    }
    // The second row starts again from the left.
    column = 0;
    for (const auto& [label, style] :
        { std::pair { "JPG", OV3::FileIconStyle::image }, { "PDF", OV3::FileIconStyle::pdf },
            { "MOV", OV3::FileIconStyle::movie }, { "ZIP", OV3::FileIconStyle::archive },
            { "DMG", OV3::FileIconStyle::diskImage }, { "APP", OV3::FileIconStyle::app } })
        layout->addWidget(new OV3FileIcon(QString::fromUtf8(label), style), 1, column++);
    // This icon and the next get a name but neither of the optional values, while the third also
    // gets a symbol, so the row shows what is drawn with and without one.
    layout->addWidget(new OV3ObjectIcon(std::nullopt, QStringLiteral("Safari"), 44, std::nullopt,
                          OV3::IconStyle::blue),
        2, 0);
    layout->addWidget(new OV3ObjectIcon(std::nullopt, QStringLiteral("1Password 7"), 64,
                          std::nullopt, OV3::IconStyle::blue),
        2, 1);
    layout->addWidget(new OV3ObjectIcon(std::nullopt, QStringLiteral("Pobrane"), 44,
                          QStringLiteral("folder.fill"), OV3::IconStyle::cyan),
        2, 2);
    // Three logo sizes fill columns 3 to 5, beside the object icons in columns 0 to 2 of the same
    // row.
    for (int i = 0; i < 3; ++i)
        layout->addWidget(
            new OV3BrandLogo(std::array { 28, 40, 46 }[std::size_t(i)]), 2, 3 + i, Qt::AlignCenter);
    save(QStringLiteral("tiles"));
}

TEST_F(ArtGalleryTest, RingsAndScanCard)
{
    auto* layout = new QVBoxLayout(&stage);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(40);
    auto* rings = new QHBoxLayout;
    const QList<QColor> colours { OV3::Palette::cyan(), OV3::Palette::blue(),
        OV3::Palette::indigo() };
    auto* middle = new QLabel(QStringLiteral("Skanuję"));
    middle->setStyleSheet(QStringLiteral("color: white"));
    // The three rings differ in what they hold: an orb, a label and nothing.
    rings->addWidget(new OV3ScanRing(0.72, 220, 12, colours, false,
        new OV3Orb(OV3::OrbStyle::brand, 120, QStringLiteral("sparkles"))));
    rings->addWidget(new OV3ScanRing(0.456, 112, 10, colours, true, middle));
    rings->addWidget(new OV3ScanRing(0.9, 112, 10, { OV3::Palette::amber() }, true));
    layout->addLayout(rings);
    const QList<OV3ScanMetric> metrics {
        { QStringLiteral("doc.fill"), QStringLiteral("12 408 plików"), OV3::Palette::green() },
        { QStringLiteral("internaldrive"), QStringLiteral("3,4 GB"), OV3::Palette::cyan() }
    };
    auto* known
        = new OV3ScanProgress(metrics, 0.42, QStringLiteral("Szukam niepotrzebnych plików…"),
            QStringLiteral("/Users/tester/Library/Caches/com.example.Editor/Cache.db-wal/very/long/"
                           "path/to/the/file.tmp"),
            OV3::Palette::green(), QStringLiteral("sparkles"));
    // The opposite of the card above: no metrics, no fraction and no path, so the state without
    // known progress is drawn as well.
    auto* unknown = new OV3ScanProgress({}, std::nullopt,
        QStringLiteral("Przeglądam rozszerzenia przeglądarek"), std::nullopt,
        OV3::Palette::magenta(), QStringLiteral("magnifyingglass"));
    for (OV3ScanProgress* card : { known, unknown }) {
        card->setClock(time.clock());
        // Equal minimum widths make the two cards easy to compare.
        card->setMinimumWidth(560);
        layout->addWidget(card);
    }
    save(QStringLiteral("scan-progress"), 800);

    // The activity glyph is small; enlarged, its two arcs can be seen.
    const QImage glyph = Pixels::paint(QSize(160, 160), [](QPainter& p) {
        // Scaling comes first, so the coordinates after it are in a 40 by 40 space that fills the
        // 160 by 160 image. The glyph's 30 units become 120 pixels, with a margin of 20 on each
        // side.
        p.scale(4, 4);
        p.fillRect(QRectF(0, 0, 40, 40), OV3::Palette::windowBgStart());
        OV3ScanActivityGlyph::paint(
            p, QRectF(5, 5, 30, 30), OV3::Palette::green(), QStringLiteral("sparkles"), 0.8, false);
    });
    EXPECT_TRUE(Screenshots::save(glyph, QStringLiteral("scan-glyph-4x")));
}

TEST_F(ArtGalleryTest, ShieldStates)
{
    auto* layout = grid(12);
    int column = 0;
    for (StanTarczy stan : { StanTarczy::spoczynek, StanTarczy::sprawdzanie, StanTarczy::czysto,
             StanTarczy::znaleziono }) {
        // The first shield is drawn larger, at 138, and the other three at 104.
        auto* shield = new OV3Tarcza(stan, column == 0 ? 138 : 104);
        shield->setClock(time.clock());
        layout->addWidget(shield, 0, column++, Qt::AlignCenter);
    }
    save(QStringLiteral("shield"), 1000);
}

TEST_F(ArtGalleryTest, AmbientBackgrounds)
{
    auto* layout = grid(8);
    int index = 0;
    for (OV3::Theme theme : OV3::allThemes) {
        auto* ambient = new OV3Ambient(theme);
        // One fixed size for all themes keeps the cells alike, whatever size each background would
        // ask for.
        ambient->setFixedSize(360, 225);
        // Four to a row: index 5 goes to row 1, column 1.
        layout->addWidget(ambient, index / 4, index % 4);
        ++index;
    }
    save(QStringLiteral("ambient"));
}
