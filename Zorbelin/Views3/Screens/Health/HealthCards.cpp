/*
 * Builds the cards of the disk screen from a disk reading, from the start-up volume's figures, or
 * from neither while data is loading or could not be read. Each card is a snapshot: nothing here
 * listens for changes, so new values need a new card. Status, wording and limits come from
 * HealthTexts, bare layouts and the skeleton from HealthLayout, and this code arranges the results
 * and names the parts. No parent is set on the returned widgets; the caller has to place them. The
 * buttons act only through the callbacks passed in.
 */
#include "Views3/Screens/Health/HealthCards.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3DiskGauge.h"
#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Screens/Health/HealthLayout.h"
#include "Views3/Screens/Health/HealthTexts.h"
#include "Views3/Screens/Health/StatusDot.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace HealthCards
{

namespace
{

// Taken from HealthLayout so that the skeleton and the real cards have the same corners.
constexpr qreal kCardRadius = HealthLayout::cardRadius;
// Used by ringCard and loadingCard alike, so the ring column keeps its width when the real card
// replaces the placeholder.
constexpr int kRingWidth = 280;

using HealthLayout::bareColumn;
using HealthLayout::bareRow;
using HealthLayout::neutralGrey;
using HealthLayout::text;

// Text the user may select and copy (a serial number, a counter).
QLabel* selectable(const QString& value, const OV3Font& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    // QLabel guesses the format by default and would render a value that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(font.font);
    // Changes a copy of the label's palette and sets it back. WindowText is the role a QLabel
    // draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// One line of the parameters card: label and value, the assessment as hover help; lines at
// even positions lie on a faint band.
class ParamLine : public QWidget
{
public:
    // Both texts are selectable labels, so the user can copy the name of a parameter as well as
    // its value. The assessment has no label of its own and appears only in the tooltip.
    ParamLine(const HealthTexts::Row& row, bool banded, QWidget* parent)
        : QWidget(parent)
        , banded_(banded)
    {
        // Every line carries the same object name, so a search by it finds all rows and their
        // number.
        setObjectName(QStringLiteral("health-row"));
        // Lines keep their height; a short window scrolls the screen instead.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setToolTip(OV3DisplayName::toolTip(row.assessment));
        auto* line = bareRow(this, 12);
        line->setContentsMargins(8, 4, 8, 4);
        line->addWidget(selectable(row.label, OV3Fonts::system(12), OV3::Palette::ink2(), this));
        // A flexible space of at least 8 pt.
        line->addItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        line->addWidget(selectable(
            row.value, OV3Fonts::system(12, QFont::Normal, true), OV3::Palette::ink(), this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Lines at odd positions paint nothing and let the card show through.
        if (!banded_)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), OV3::withOpacity(OV3::Palette::ink(), 0.035));
    }

private:
    bool banded_;
};

// A tip tile on its faint rounded fill.
class TipTile : public QWidget
{
public:
    // The head holds the symbol and the title, with the body text below. The title takes the
    // stretch, so the symbol keeps its own width and a long title gets the rest of the row.
    TipTile(const QString& symbol, const QColor& tint, const QString& title, const QString& body,
        QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("health-tip"));
        auto* column = bareColumn(this, 8);
        column->setContentsMargins(14, 14, 14, 14);
        auto* head = new QWidget(this);
        auto* headRow = bareRow(head, 8);
        auto* glyph = new SymbolGlyph(symbol, 15, tint, head);
        glyph->setWeight(QFont::DemiBold);
        glyph->setObjectName(QStringLiteral("health-tip-symbol"));
        headRow->addWidget(glyph, 0, Qt::AlignVCenter);
        headRow->addWidget(
            text(title, OV3Fonts::system(13, QFont::DemiBold), OV3::Palette::ink(), head), 1);
        column->addWidget(head);
        OV3TextBlock* bodyText = text(body, OV3Fonts::system(12.5), OV3::Palette::ink2(), this);
        bodyText->setObjectName(QStringLiteral("health-tip-text"));
        column->addWidget(bodyText);
        // Tiles share a row and can be taller than their own text; the stretch takes the surplus,
        // so head and body stay at the top.
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill covers the whole widget, so tiles of equal height look equal however long their
        // texts are.
        painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), 12), neutralGrey(0.06));
    }
};

} // namespace

// One look, derived from the overall status, colours both the gauge and the dot beside the
// verdict, so the two cannot disagree. The fraction, caption, label and note come from ringOf
// instead. The returned card has a fixed width but grows in height.
QWidget* ringCard(const DiskHealthInfo& disk)
{
    const HealthTexts::OverallLook look = HealthTexts::lookOf(HealthTexts::overallStatus(disk));
    const HealthTexts::Ring ring = HealthTexts::ringOf(disk);
    auto* content = new QWidget();
    // The column has no spacing of its own because the gaps differ: 18 between gauge and verdict,
    // 6 between verdict and note.
    auto* column = bareColumn(content, 0);
    // Together with the stretch at the end this centres the content vertically when the card is
    // taller than it needs to be.
    column->addStretch(1);
    column->addSpacing(6);
    auto* gauge = new OV3DiskGauge(ring.fraction, look.color, ring.caption, ring.label,
        QStringLiteral("internaldrive.fill"), content);
    gauge->setObjectName(QStringLiteral("health-gauge"));
    column->addWidget(gauge, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    auto* status = new QWidget(content);
    auto* statusRow = bareRow(status, 8);
    statusRow->addWidget(new StatusDot(9, look.color, true, status), 0, Qt::AlignVCenter);
    OV3TextBlock* verdict
        = text(look.text, OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), status);
    verdict->setObjectName(QStringLiteral("health-verdict"));
    statusRow->addWidget(verdict);
    column->addWidget(status, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    OV3TextBlock* note = text(ring.note, OV3Fonts::system(12.5), OV3::Palette::ink3(), content);
    note->setAlignment(Qt::AlignHCenter);
    note->setObjectName(QStringLiteral("health-ring-note"));
    column->addWidget(note);
    column->addStretch(1);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 16);
    card->setObjectName(QStringLiteral("health-ring"));
    card->setFixedWidth(kRingWidth);
    // Expanding in height lets the card match the parameters card beside it, which grows with its
    // number of rows.
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return card;
}

// The header with title, subtitle and SMART badge is there in any case. Below it stand either the
// parameter lines or, when healthRows returns none, a sentence saying that the disk gives no
// details. The locale is passed on to HealthTexts for the subtitle and the rows.
QWidget* paramsCard(const DiskHealthInfo& disk, const QLocale& locale)
{
    auto* content = new QWidget();
    auto* column = bareColumn(content, 12);
    auto* header = new QWidget(content);
    auto* headerRow = bareRow(header, 10);
    headerRow->addWidget(
        new OV3Icon3D(OV3::IconStyle::indigo, 30, QStringLiteral("internaldrive"), header));
    auto* titles = new QWidget(header);
    auto* titlesColumn = bareColumn(titles, 1);
    titlesColumn->addWidget(text(QStringLiteral("Parametry pracy"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), titles));
    QLabel* subtitle = selectable(HealthTexts::paramsSubtitle(disk, locale), OV3Fonts::system(12.5),
        OV3::Palette::ink3(), titles);
    subtitle->setObjectName(QStringLiteral("health-params-subtitle"));
    // Beside the badge in a narrow window the capacity goes on to a second line, unit and
    // all, rather than losing its end.
    subtitle->setWordWrap(true);
    // An explicit minimum replaces the label's own minimum size hint, so the layout may narrow the
    // subtitle and make it wrap instead of widening the card.
    subtitle->setMinimumWidth(1);
    titlesColumn->addWidget(subtitle);
    // The titles take all spare width, which keeps the badge at the right edge.
    headerRow->addWidget(titles, 1);
    headerRow->addSpacing(8);
    // The words come from the SMART status but the badge kind from the health level, so the two
    // are decided separately.
    auto* badge = new OV3Badge(
        disk.localizedSmartStatus(), HealthTexts::badgeKind(disk.healthLevel()), header);
    badge->setObjectName(QStringLiteral("health-smart-badge"));
    headerRow->addWidget(badge, 0, Qt::AlignVCenter);
    column->addWidget(header);

    const QList<HealthTexts::Row> rows = HealthTexts::healthRows(disk, locale);
    // An empty list is an ordinary result here and not an error, so the card explains it in place
    // of the lines.
    if (rows.isEmpty()) {
        OV3TextBlock* none = text(QStringLiteral("Ten dysk nie podaje szczegółów o zużyciu. Tak "
                                                 "działa część dysków zewnętrznych."),
            OV3Fonts::system(13), OV3::Palette::ink2(), content);
        none->setObjectName(QStringLiteral("health-no-rows"));
        column->addWidget(none);
    } else {
        auto* lines = new QWidget(content);
        auto* linesColumn = bareColumn(lines, 2);
        // Positions count from zero, so the first line is banded, the second plain, the third
        // banded again.
        for (qsizetype i = 0; i < rows.size(); ++i)
            linesColumn->addWidget(new ParamLine(rows[i], i % 2 == 0, lines));
        column->addWidget(lines);
    }
    // Keeps the lines together at the top when the row is taller than this card's content.
    column->addStretch(1);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 18);
    card->setObjectName(QStringLiteral("health-params"));
    return card;
}

// Shows how full the start-up volume is, whichever disk is selected on the screen. Until the
// figures give segments, a waiting text stands in for the bar and its legend; the button below is
// present in both cases. showSpaceMap is moved into that button and runs on its press.
QWidget* spaceCard(
    const VolumeFigures& figures, const QLocale& locale, std::function<void()> showSpaceMap)
{
    // Decided once for the whole card: the badge as well as the colour and weight of the free
    // figure follow from it, so they change together.
    const bool critical = HealthTexts::diskCritical(figures.total, figures.used);
    auto* content = new QWidget();
    auto* column = bareColumn(content, 12);
    auto* header = new QWidget(content);
    auto* headerRow = bareRow(header, 8);
    headerRow->addWidget(text(QStringLiteral("Miejsce na dysku startowym"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), header));
    headerRow->addStretch(1);
    auto* badge = critical
        ? new OV3Badge(QStringLiteral("krytycznie mało"), OV3BadgeKind::warn, header)
        : new OV3Badge(QStringLiteral("w normie"), OV3BadgeKind::impactLow, header);
    badge->setObjectName(QStringLiteral("health-space-badge"));
    headerRow->addWidget(badge, 0, Qt::AlignVCenter);
    column->addWidget(header);

    const OV3StorageSegments segments
        = HealthTexts::storageSegments(figures.total, figures.used, figures.free, locale);
    // Empty segments mean there is nothing to draw yet, so neither bar nor legend is built.
    if (segments.isEmpty()) {
        OV3TextBlock* waiting = text(QStringLiteral("Sprawdzam dysk startowy…"),
            OV3Fonts::system(13), OV3::Palette::ink2(), content);
        waiting->setObjectName(QStringLiteral("health-space-waiting"));
        column->addWidget(waiting);
    } else {
        auto* bar = new OV3StorageBar(segments, 16, content);
        bar->setObjectName(QStringLiteral("health-space-bar"));
        column->addWidget(bar);
        auto* legend = new QWidget(content);
        auto* legendRow = bareRow(legend, 0);
        // The order matters: index 0 is the used size, 1 the free size and 2 the total. All three
        // are read unchecked, so spaceFigures must return at least three entries.
        const QStringList sizes
            = HealthTexts::spaceFigures(figures.total, figures.used, figures.free, locale);
        legendRow->addWidget(text(QStringLiteral("zajęte: ") + sizes[0], OV3Fonts::system(12.5),
            OV3::Palette::ink2(), legend));
        // Sends the used figure to the left edge and the free and total figures together to the
        // right.
        legendRow->addStretch(1);
        // The free size is a text block of its own because it alone turns bold and takes the
        // warning colour when space is critical.
        OV3TextBlock* free = text(sizes[1] + QStringLiteral(" wolne"),
            OV3Fonts::system(12.5, critical ? QFont::Bold : QFont::Normal),
            critical ? OV3::Palette::vWarn() : OV3::Palette::ink2(), legend);
        free->setObjectName(QStringLiteral("health-space-free"));
        legendRow->addWidget(free);
        // " z " joined to the free figure; a text block drops a leading space.
        legendRow->addSpacing(
            qRound(QFontMetricsF(OV3Fonts::system(12.5).font).horizontalAdvance(u' ')));
        legendRow->addWidget(
            text(QStringLiteral("z ") + sizes[2] + QStringLiteral(" woluminu startowego"),
                OV3Fonts::system(12.5), OV3::Palette::ink2(), legend));
        column->addWidget(legend);
    }
    // Aligned left in the column, the button keeps its natural width instead of spanning the card.
    auto* button = new OV3Button(QStringLiteral("Zobacz, co zajmuje miejsce"), std::nullopt,
        OV3ButtonStyleKind::ghostSmall(), false, std::move(showSpaceMap), content);
    button->setObjectName(QStringLiteral("health-space-link"));
    column->addWidget(button, 0, Qt::AlignLeft);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 18);
    card->setObjectName(QStringLiteral("health-space"));
    return card;
}

// Only the first tile depends on the figures: it either confirms that enough space is free or asks
// for files to be deleted. The other two tips are fixed.
QWidget* tipsCard(const VolumeFigures& figures)
{
    // Both versions of the first tile speak of 10 %, so a different limit in freeSpaceEnough needs
    // new wording here as well.
    const bool enough = HealthTexts::freeSpaceEnough(figures.total, figures.free);
    auto* content = new QWidget();
    auto* column = bareColumn(content, 12);
    column->addWidget(text(QStringLiteral("Jak dbać o dysk"), OV3Fonts::system(15, QFont::Bold),
        OV3::Palette::ink(), content));
    auto* tiles = new QWidget(content);
    auto* tilesRow = bareRow(tiles, 12);
    if (enough)
        tilesRow->addWidget(new TipTile(QStringLiteral("checkmark.circle.fill"),
                                OV3::Palette::vOK(), QStringLiteral("Zostaw miejsce"),
                                QStringLiteral("Masz wolne ponad 10 % dysku. Tyle wystarczy, żeby "
                                               "Mac pracował płynnie."),
                                tiles),
            1);
    else
        tilesRow->addWidget(new TipTile(QStringLiteral("exclamationmark.circle.fill"),
                                OV3::Palette::vWarn(), QStringLiteral("Zostaw miejsce"),
                                QStringLiteral("Mniej niż 10 % wolnego miejsca spowalnia Maca. "
                                               "Usuń zbędne pliki."),
                                tiles),
            1);
    // All three tiles have a stretch of 1, so none is favoured when the card gets wider.
    tilesRow->addWidget(
        new TipTile(QStringLiteral("clock.arrow.circlepath"), OV3::Palette::blue(),
            QStringLiteral("Rób kopię zapasową"),
            QStringLiteral("Żaden dysk nie jest wieczny. Time Machine w Ustawieniach "
                           "systemowych zrobi kopię na zewnętrzny dysk."),
            tiles),
        1);
    tilesRow->addWidget(new TipTile(QStringLiteral("bolt.slash"), OV3::Palette::amber(),
                            QStringLiteral("Wyłączaj normalnie"),
                            QStringLiteral("Nagłe wyłączenia (przytrzymany przycisk zasilania) "
                                           "szkodzą danym. Używaj menu Apple > Wyłącz."),
                            tiles),
        1);
    column->addWidget(tiles);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 18);
    card->setObjectName(QStringLiteral("health-tips"));
    return card;
}

// Describes the skeleton with the sizes of this screen; skeletonCards does the building. lineGap
// and paramsFillRow keep their defaults, so the lines follow each other without an extra gap and
// the parameters placeholder fills the height of the row.
QWidget* loadingCard()
{
    HealthLayout::SkeletonShape shape;
    shape.ringWidth = kRingWidth;
    // The same symbol as in ringCard, so the gauge does not change its picture when the data
    // arrives.
    shape.symbol = QStringLiteral("internaldrive.fill");
    shape.ringBars = { { 110, 14 } };
    shape.titleBar = { 150, 14 };
    shape.subtitleBar = { 280, 11 };
    // A fixed number, as the real rows are not known yet; the finished card may have more or
    // fewer.
    shape.lines = 8;
    shape.lineLabel = { 160, 12 };
    shape.lineValue = { 80, 12 };
    shape.accessibleName = QStringLiteral("Sprawdzam, jak czuje się dysk");
    QWidget* shimmer = HealthLayout::skeletonCards(shape);
    shimmer->setObjectName(QStringLiteral("health-loading"));
    return shimmer;
}

// Shown when no disk data could be read. The press runs retry from inside this card, so whoever
// replaces the card in response must not delete it at once; HealthScreen3 uses deleteLater for
// that.
QWidget* emptyCard(std::function<void()> retry)
{
    auto* content = new QWidget();
    auto* column = bareColumn(content, 10);
    column->addStretch(1);
    column->addWidget(new SymbolGlyph(QStringLiteral("exclamationmark.triangle.fill"), 30,
                          OV3::Palette::amber(), content),
        0, Qt::AlignHCenter);
    OV3TextBlock* title = text(QStringLiteral("Nie udało się odczytać danych dysku"),
        OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink(), content);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    OV3TextBlock* message
        = text(QStringLiteral("Mac nie podał informacji o dysku. Spróbuj ponownie."),
            OV3Fonts::system(13), OV3::Palette::ink2(), content);
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(message);
    // Comes on top of the column's spacing of 10, so the button stands 14 below the message.
    column->addSpacing(4);
    auto* button
        = new OV3Button(QStringLiteral("Spróbuj ponownie"), QStringLiteral("arrow.clockwise"),
            OV3ButtonStyleKind::primary(OV3::Theme::health), false, std::move(retry), content);
    button->setObjectName(QStringLiteral("health-retry"));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    OV3GlassCard* card = ov3Glass(content, kCardRadius, 24);
    // The content is short; the minimum height keeps the card from shrinking to a strip, and the
    // two stretches centre the content in it.
    card->setMinimumHeight(260);
    card->setObjectName(QStringLiteral("health-empty"));
    return card;
}

} // namespace HealthCards
