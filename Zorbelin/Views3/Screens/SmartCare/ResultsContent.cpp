/*
 * Turns the tiles of a check into the Polish wording of the results page, without drawing or
 * keeping state. The hero, cards and manual rows each take a lookup and ask it for the categories
 * they need, so a call reads the tiles as they stand then. The hero rests on the junk total alone,
 * the cards turn a tile's status into a figure and a note, and the manual rows combine the startup
 * texts with the disk warning.
 */
#include "Views3/Screens/SmartCare/ResultsContent.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Plural.h"

namespace
{

const QString kNone = QStringLiteral("-");
const QString kNotChecked = QStringLiteral("nie sprawdzono");

// The notes for the three outcomes that differ by card; a missing or scanning tile has fixed
// wording instead. Callers fill this by position, so the order of ready, empty, error must stay.
struct StatTexts {
    QString readyDetail;
    QString emptyDetail;
    QString errorDetail;
};

// Gives the large figure first and the note under it second. A missing tile reads the same as one
// still scanning. A ready tile without a size counts as 0 bytes.
std::pair<QString, QString> stat(const std::optional<SmartCareTile>& tile, const StatTexts& texts)
{
    if (!tile)
        return { kNone, kNotChecked };
    switch (tile->status) {
    case TileStatus::scanning:
        return { kNone, kNotChecked };
    case TileStatus::ready:
        return { OV3::Format::fileSize(tile->sizeBytes.value_or(0)), texts.readyDetail };
    case TileStatus::empty:
        return { QStringLiteral("0 B"), texts.emptyDetail };
    case TileStatus::error:
        // An error leaves the switch for the return below, which gives a dash, not a zero, beside
        // the card's own error note.
        break;
    }
    return { kNone, texts.errorDetail };
}

QString programs(qint64 count)
{
    // Polish needs three noun forms: 1 program, 2 programy, 5 programów.
    return ov3Plural(
        count, QStringLiteral("program"), QStringLiteral("programy"), QStringLiteral("programów"));
}

} // namespace

namespace ResultsContent
{

qint64 junkBytes(const TileLookup& tile)
{
    const auto junk = tile(SmartCareCategory::smieci);
    if (!junk || junk->status != TileStatus::ready)
        return 0;
    return junk->sizeBytes.value_or(0);
}

Hero hero(const TileLookup& tile)
{
    // The clean button follows the last field, so it is offered just when there is a positive
    // amount to remove; a ready tile of 0 bytes gets the second wording.
    const qint64 junk = junkBytes(tile);
    if (junk > 0)
        return { QStringLiteral("GOTOWE DO SPRZĄTANIA"),
            OV3::Format::fileSize(junk) + QStringLiteral(" można usunąć bezpiecznie"),
            QStringLiteral(
                "Wszystko trafi do Kosza. Dokumenty, zdjęcia i hasła zostają nietknięte."),
            true };
    return { QStringLiteral("NIC DO SPRZĄTANIA"), QStringLiteral("Twój Mac jest czysty"),
        QStringLiteral(
            "Nie ma nic do sprzątania. Wróć za kilka dni albo przejrzyj moduły poniżej."),
        false };
}

QList<Card> cards(const TileLookup& tile)
{
    const auto [junkStat, junkDetail] = stat(tile(SmartCareCategory::smieci),
        { QStringLiteral("pliki tymczasowe · odbudują się same"),
            QStringLiteral("czysto · nic do usunięcia"),
            QStringLiteral("część folderów czeka na dostęp") });
    const auto [privacyStat, privacyDetail] = stat(tile(SmartCareCategory::prywatnosc),
        { QStringLiteral(
              "ślady Twojej aktywności na tym komputerze · hasła zostają, ale wylogujesz się ze "
              "stron"),
            QStringLiteral("brak śladów · czysto"),
            QStringLiteral("część danych czeka na dostęp") });
    // The order here is the order on the page. The duplicates card reads no tile: its figure is a
    // fixed invitation, as that comparison runs on request.
    return {
        { QStringLiteral("Niepotrzebne pliki"), OV3::IconStyle::green, QStringLiteral("trash"),
            junkStat, junkDetail, OV3Screen::junk },
        { QStringLiteral("Duplikaty plików"), OV3::IconStyle::teal,
            QStringLiteral("square.on.square"), QStringLiteral("Sprawdź"),
            QStringLiteral("porównanie plików · na życzenie"), OV3Screen::dup },
        { QStringLiteral("Wyczyść ślady"), OV3::IconStyle::pink, QStringLiteral("shield"),
            privacyStat, privacyDetail, OV3Screen::privacy },
    };
}

QString startupTitle(const std::optional<SmartCareTile>& startup)
{
    // Status is not looked at, so a positive count shows in the title even when the detail reports
    // an error.
    if (startup && startup->count && *startup->count > 0)
        return QStringLiteral("Aplikacje przy starcie - ") + programs(*startup->count);
    return QStringLiteral("Aplikacje przy starcie");
}

QString startupDetail(const std::optional<SmartCareTile>& startup)
{
    // A listing whose states could not be read says so, not what such programs are in general.
    if (startup && startup->status == TileStatus::error)
        return QStringLiteral("nie udało się sprawdzić, które programy startują z Makiem");
    if (!startup || startup->status != TileStatus::ready)
        return QStringLiteral("programy uruchamiane razem z Makiem");
    // The names may be fewer than the number they stand for: three names with a detailCount of 5
    // are joined by commas and end in "…", while three of 3 get no ellipsis.
    if (startup->detailCount && *startup->detailCount > 0) {
        QString text = startup->names.join(QStringLiteral(", "));
        if (startup->names.size() < *startup->detailCount)
            text += QStringLiteral("…");
        return text + QStringLiteral(" - możesz je wyłączyć jednym kliknięciem");
    }
    return programs(startup->count.value_or(0)) + QStringLiteral(" · nic dodatkowego");
}

QList<ManualRow> manualRows(const TileLookup& tile)
{
    const auto disk = tile(SmartCareCategory::kondycjaDysku);
    const bool diskWarning = disk && disk->healthWarning.value_or(false);
    const auto startup = tile(SmartCareCategory::autostart);
    // The startup row draws a divider just when the disk row follows it, so the last row never
    // ends in a line.
    QList<ManualRow> rows = {
        { OV3::IconStyle::amber, QStringLiteral("archivebox"), QStringLiteral("Największe pliki"),
            QStringLiteral("filmy, archiwa i obrazy dysków ponad 500 MB · sam wybierasz"),
            std::nullopt, true, OV3Screen::large },
        { OV3::IconStyle::blue, QStringLiteral("bolt"), startupTitle(startup),
            startupDetail(startup), std::nullopt, diskWarning, OV3Screen::autoStart },
    };
    if (diskWarning)
        rows.append({ OV3::IconStyle::indigo, QStringLiteral("waveform.path.ecg"),
            QStringLiteral("Stan dysku - ostrzeżenie"),
            QStringLiteral("Zrób dziś kopię zapasową w Time Machine. Jeśli chcesz, sprawdzimy "
                           "dysk w serwisie."),
            std::nullopt, false, OV3Screen::health });
    return rows;
}

QString cardAccessibility(const Card& card)
{
    return card.title + QStringLiteral(": ") + card.stat + QStringLiteral(", ") + card.detail;
}

} // namespace ResultsContent
