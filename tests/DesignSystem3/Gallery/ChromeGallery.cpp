/*
 * Builds the pictures of surfaces and overlays: cards, rows, screen heads, info boxes, footer bar,
 * task cards, skeleton, toasts, modal and tooltip bubble. Small helpers assemble the composite
 * widgets, and chrome() lists the shots, each with a closure that makes a new widget on every
 * call. A global object at the end registers chrome() under the family name "chrome" during static
 * initialisation. No widget exists until the gallery test calls the closures, by which time a
 * QApplication must be running, since Qt refuses to create widgets without one.
 */
#include "DesignSystem/OVComponents/OVModal.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBubble.h"
#include "DesignSystem3/Surfaces/OV3FooterBar.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3HRow.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3ListCard.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3ShimmerSkeleton.h"
#include "DesignSystem3/Surfaces/OV3SkeletonBlock.h"
#include "DesignSystem3/Surfaces/OV3TaskCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Gallery.h"
#include "support/WidgetStage.h"

#include <QTest>
#include <QVBoxLayout>

namespace
{

// Shared by the card, the screen head, info boxes, the long toast, the modal and the bubble, so
// editing it changes all those pictures. It is read inside chrome() closures, well after static
// initialisation.
const QString kMessage = QStringLiteral(
    "Bez pełnego dostępu do dysku część folderów pozostaje zamknięta, więc wynik będzie "
    "mniejszy niż to, co naprawdę zajmuje miejsce.");

OV3TextBlock* text(const QString& s, const OV3Font& font, const QColor& color)
{
    return new OV3TextBlock(s, font, color);
}

// Stacks the children top to bottom in the given order. Adding them to a layout installed on the
// widget reparents them to it, so the children may be passed without a parent and are deleted with
// the column. The returned widget itself has no parent yet and belongs to the caller.
QWidget* column(std::initializer_list<QWidget*> children, int spacing = 12)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    // A new layout takes its margins from the platform style; zeroing them keeps the picture free
    // of padding that differs between styles.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return widget;
}

// Makes a card of three rows that differ in what they carry: title with detail, title alone, and a
// title and detail far longer than the others.
OV3ListCard* listCard()
{
    auto* card = new OV3ListCard;
    // A null detail means the row has none. The text is UTF-8 with Polish letters, hence fromUtf8
    // for each column below.
    const struct {
        const char* title;
        const char* detail;
        const char* size;
    } rows[] = {
        { "Pamięć podręczna aplikacji", "~/Library/Caches", "2,4 GB" },
        { "Dzienniki systemu", nullptr, "312 MB" },
        { "Stare instalatory aplikacji, które nie są już potrzebne, bo programy zostały dawno "
          "zainstalowane",
            "Pobrane obrazy dysków i pakiety instalacyjne z folderu Pobrane, starsze niż trzy "
            "miesiące, których nikt już nie otworzy",
            "1,1 GB" },
    };
    // The bound is written out, so a row added to the table is not drawn until the 3 here and the
    // last-row test below change too.
    for (int i = 0; i < 3; ++i) {
        std::optional<QString> detail;
        // Keeps "no detail" apart from an empty one: a null pointer leaves the optional unset
        // instead of turning into an empty string.
        if (rows[i].detail)
            detail = QString::fromUtf8(rows[i].detail);
        auto* leading = new OV3SkeletonBlock(28, 28, 8);
        // The flag is true for rows 0 and 1 and false for row 2, the last. With a fourth row the
        // condition has to become i < 3.
        card->addRow(new OV3Row(QString::fromUtf8(rows[i].title), detail, i < 2, leading,
            text(QString::fromUtf8(rows[i].size), OV3::Font2::rowSize(), OV3::Palette::ink())));
    }
    return card;
}

// Stacks four label, value and assessment rows with no gap between them, covering the ok, warn and
// bad statuses; the third has a label long enough to compete with its value for room.
QWidget* parameterRows()
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        const char* label;
        const char* value;
        const char* assessment;
        OV3ValueStatus status;
    } rows[] = {
        { "Stan baterii", "Normalny", "Dobrze", OV3ValueStatus::ok },
        { "Cykle ładowania", "812", "Sporo", OV3ValueStatus::warn },
        { "Pojemność względem fabrycznej, zmierzona przy ostatnim pełnym ładowaniu", "71 %",
            "Słabo", OV3ValueStatus::bad },
        { "Temperatura", "31 °C", "Dobrze", OV3ValueStatus::ok },
    };
    // The last argument alternates: true for rows 0 and 2, false for rows 1 and 3. The literal 4
    // must follow the table's length.
    for (int i = 0; i < 4; ++i)
        layout->addWidget(
            new OV3HRow(QString::fromUtf8(rows[i].label), QString::fromUtf8(rows[i].value),
                QString::fromUtf8(rows[i].assessment), rows[i].status, i % 2 == 0));
    return widget;
}

// Content for the three task-card shots. Every call builds a new column, because each card is
// given a widget of its own.
QWidget* taskContent()
{
    auto* content
        = column({ text(QStringLiteral("Śmieci"), OV3::Font2::rowTitle(), OV3::Palette::ink()),
                     text(QStringLiteral("2,4 GB do odzyskania"), OV3::Font2::rowDetail(),
                         OV3::Palette::ink2()) },
            4);
    // Has to come after column(), which sets all margins to zero; this replaces them with 22 on
    // each side.
    content->layout()->setContentsMargins(22, 22, 22, 22);
    return content;
}

// Puts four placeholder blocks in a glass card and the card in the shimmer. The first and last
// blocks have fixed widths of 180 and 120, while the two between pass no width at all.
QWidget* skeleton()
{
    return new OV3ShimmerSkeleton(ov3Glass(
        column({ new OV3SkeletonBlock(180, 22, 6), new OV3SkeletonBlock(std::nullopt, 14, 4),
            new OV3SkeletonBlock(std::nullopt, 14, 4), new OV3SkeletonBlock(120, 14, 4) }),
        20, 18));
}

// Lists the shots of this family. The fields are positional: name, make, state, symbols, width. An
// empty state leaves the component at rest, and a width left out stays -1, which places it at its
// size hint. The name becomes part of the picture's file name, so two equal names would write to
// the same picture.
std::vector<GalleryShot> chrome()
{
    // Works on the entry at index 1 of the rows found below the card. value() returns null when
    // there are fewer than two rows, where operator[] would go out of bounds.
    const auto hoverFirst
        = [](QWidget* w) { WidgetStage::hover(w->findChildren<OV3Row*>().value(1), true); };
    const auto hover = [](QWidget* w) { WidgetStage::hover(w, true); };
    return {
        { QStringLiteral("glass-card"),
            [] {
                return ov3Glass(text(kMessage, OV3Fonts::system(13), OV3::Palette::ink2()), 20, 18);
            },
            {}, {}, 420 },
        { QStringLiteral("list-card"), [] { return listCard(); }, {}, {}, 560 },
        { QStringLiteral("list-card-hovered"), [] { return listCard(); }, hoverFirst, {}, 560 },
        { QStringLiteral("parameter-rows"), [] { return parameterRows(); }, {}, {}, 560 },
        { QStringLiteral("screen-head"),
            [] {
                return new OV3ScreenHead(QStringLiteral("Moduł czyszczenia"),
                    QStringLiteral("Śmieci systemowe"), kMessage, true);
            },
            {}, {}, 600 },
        { QStringLiteral("screen-head-bare"),
            [] {
                // The same head with both optional texts unset and the flag false, to set against
                // the full one above.
                return new OV3ScreenHead(
                    std::nullopt, QStringLiteral("Ustawienia"), std::nullopt, false);
            },
            {}, {}, 600 },
        { QStringLiteral("info-box-info"),
            [] { return new OV3InfoBox(QStringLiteral("Wskazówka"), kMessage, OV3InfoTone::info); },
            {}, { QStringLiteral("info.circle") }, 560 },
        { QStringLiteral("info-box-warn"),
            [] {
                // This tone is drawn with an action button; its callback does nothing, since the
                // gallery never clicks it.
                return new OV3InfoBox(QStringLiteral("Brak pełnego dostępu"), kMessage,
                    OV3InfoTone::warn, QStringLiteral("Nadaj dostęp"), [] {});
            },
            {}, { QStringLiteral("exclamationmark.triangle") }, 560 },
        { QStringLiteral("info-box-bad"),
            [] {
                // Passes no action label or callback and so relies on the constructor's defaults.
                return new OV3InfoBox(QStringLiteral("Nie udało się odczytać dysku"),
                    QStringLiteral("Spróbuj ponownie za chwilę."), OV3InfoTone::bad);
            },
            {}, { QStringLiteral("exclamationmark.circle") }, 560 },
        { QStringLiteral("footer-bar"),
            [] {
                // Holds a text, a ghost button and a primary button, added in that order. Empty
                // callbacks are enough for a picture.
                auto* bar = new OV3FooterBar;
                bar->addWidget(text(QStringLiteral("Zaznaczono 2,4 GB"), OV3::Font2::rowTitle(),
                    OV3::Palette::ink()));
                bar->addWidget(new OV3Button(QStringLiteral("Zaznacz wszystko"), std::nullopt,
                    OV3ButtonStyleKind::ghost(), false, {}));
                // The symbol named here is repeated in the shot's symbol list, which is what the
                // test checks; a symbol changed in one place must be changed in the other.
                bar->addWidget(
                    new OV3Button(QStringLiteral("Posprzątaj"), QStringLiteral("sparkles"),
                        OV3ButtonStyleKind::primary(OV3::Theme::junk), false, {}));
                return bar;
            },
            {}, { QStringLiteral("sparkles") }, 700 },
        { QStringLiteral("task-card"),
            [] { return new OV3TaskCard({}, taskContent(), 200, 0, 26); }, {}, {}, 300 },
        { QStringLiteral("task-card-hovered"),
            [] { return new OV3TaskCard({}, taskContent(), 200, 0, 26); }, hover, {}, 300 },
        { QStringLiteral("task-card-pressed"),
            [] { return new OV3TaskCard({}, taskContent(), 200, 0, 26); },
            [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton); }, {}, 300 },
        { QStringLiteral("skeleton"), [] { return skeleton(); }, {}, {}, 420 },
        { QStringLiteral("toast"),
            [] {
                // All three callbacks do nothing: the one for the undo label and the two given to
                // the view.
                return new OV3ToastView(
                    OV3ToastItem(QStringLiteral("Przeniesiono do Kosza"),
                        QStringLiteral("12 plików, 2,4 GB"), QStringLiteral("Cofnij"), [] {}),
                    [] {}, [](bool) {});
            },
            {}, { QStringLiteral("checkmark"), QStringLiteral("xmark") }, 520 },
        { QStringLiteral("toast-long"),
            [] {
                // The item has a title and a long message but no action, unlike the toast above.
                return new OV3ToastView(
                    OV3ToastItem(QStringLiteral("Zorbelin napotkał błąd."), kMessage), [] {},
                    [](bool) {});
            },
            {}, {}, 520 },
        { QStringLiteral("modal"),
            [] {
                // No width is given for this shot, so the modal is placed at its own size hint.
                return new OVModal(
                    QStringLiteral("Co nowego"), QStringLiteral("sparkles"), 480, 360, [] {},
                    nullptr, text(kMessage, OV3Fonts::system(13), OV3::Palette::ink2()));
            },
            {}, { QStringLiteral("sparkles"), QStringLiteral("xmark.circle.fill") } },
        { QStringLiteral("tooltip-bubble"),
            [] {
                auto* bubble = new OVInstantTooltipBubble(nullptr);
                OVInstantTooltipPayload payload;
                payload.title = QStringLiteral("Skanuj dysk");
                payload.message = kMessage;
                // Fill the bubble before returning it: the stage places it by its size hint, as
                // this shot sets no width.
                bubble->setTooltip(payload, 320);
                return bubble;
            },
            {}, {} },
    };
}

// Constructing this object is what adds the family to the registry. It stores the function without
// calling it, so nothing is drawn or allocated as a widget during static initialisation.
const GalleryFamily family(QStringLiteral("chrome"), chrome);

} // namespace
