/*
 * Turns startup items into the Polish texts, tile colours, symbols and badges their rows, header
 * and footer show, reading each item and changing none. The two counts, of items on and of items
 * whose state is unknown, feed the header and footer, so both sum up the same list in the same
 * way. The findings worth showing are chosen in one helper, which keeps a row's badge and its
 * detail line in agreement. Nothing is kept between calls except constant tables, so the functions
 * can be called in any order.
 */
#include "Views3/Screens/Startup/AutoStartupTexts.h"

#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Models/StartupItem.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace AutoStartupTexts
{

namespace
{

// The footer and the detail line share this separator, and it brings its own spaces.
const QString kMiddleDot = QStringLiteral(" \u00B7 ");

// Findings of a verdict that asks for attention; none for a clean one.
const QList<PersistenceUstalenie>* flaggedFindings(const StartupItem& item)
{
    // A result that is not null holds at least one finding, so callers read the first one without
    // checking the size.
    const auto& ocena = item.ocena();
    if (!ocena || ocena->poziom == PoziomUwagi::czysty || ocena->ustalenia.isEmpty())
        return nullptr;
    return &ocena->ustalenia;
}

} // namespace

qsizetype switchedOn(const StartupManager::Items& items)
{
    // An unknown state never counts as on, whatever enabled() says. This keeps the items counted
    // here apart from those of stateUnknown().
    return std::count_if(items.cbegin(), items.cend(),
        [](const auto& item) { return item->enabledKnown() && item->enabled(); });
}

qsizetype stateUnknown(const StartupManager::Items& items)
{
    return std::count_if(
        items.cbegin(), items.cend(), [](const auto& item) { return !item->enabledKnown(); });
}

QString headTitle(const StartupManager::Items& items, bool scanning)
{
    // A scan over a list that already has items keeps the counted title, so the header does not
    // fall back to the waiting text.
    if (scanning && items.isEmpty())
        return QStringLiteral("Sprawdzanie autostartu…");
    // Every item the list shows, switched on or off, as the footer splits them.
    const qsizetype all = items.size();
    // One unreadable state is enough to soften the whole sentence, since it speaks for all the
    // items at once.
    if (stateUnknown(items) > 0) {
        // Without launchd's answer the head claims no more than that they may start.
        return ov3Plural(all, QStringLiteral("pozycja może"), QStringLiteral("pozycje mogą"),
                   QStringLiteral("pozycji może"))
            + QStringLiteral(" uruchamiać się z Makiem");
    }
    QString title = ov3Plural(all, QStringLiteral("pozycja uruchamia się"),
        QStringLiteral("pozycje uruchamiają się"), QStringLiteral("pozycji uruchamia się"));
    title += QStringLiteral(" z Makiem");
    return title;
}

QString subtitle(const QString& headTitle, bool stateUnknown)
{
    // A title still under way ends in an ellipsis, which already closes the sentence.
    QString text = headTitle
        + (headTitle.endsWith(QChar(0x2026)) ? QStringLiteral(" ") : QStringLiteral(". "));
    if (stateUnknown)
        text += QStringLiteral("Nie udało się odczytać, które pozycje są wyłączone. ");
    return text
        + QStringLiteral("Wyłączenie nie usuwa programu, tylko przestaje go uruchamiać z Makiem.");
}

QString footerSummary(const StartupManager::Items& items)
{
    const qsizetype on = switchedOn(items);
    const qsizetype unknown = stateUnknown(items);
    // What is left after the known-on and the unknown items is off. With 10 items, 6 on and 1
    // unknown, that makes 3. The two counts never overlap, so the result cannot go below zero.
    const qsizetype off = items.size() - on - unknown;
    QString summary = ov3Plural(on, QStringLiteral("pozycja włączona"),
        QStringLiteral("pozycje włączone"), QStringLiteral("pozycji włączonych"));
    summary += kMiddleDot;
    summary += ov3Plural(off, QStringLiteral("wyłączona"), QStringLiteral("wyłączone"),
        QStringLiteral("wyłączonych"));
    // The third part appears only when it has something to count.
    if (unknown > 0) {
        summary += kMiddleDot;
        summary += OV3::Format::count(unknown);
        summary += QStringLiteral(" o nieznanym stanie");
    }
    return summary;
}

OV3::IconStyle iconStyle(const StartupItem& item)
{
    if (item.safety() == StartupSafety::unknown || item.category().isEmpty())
        return OV3::IconStyle::grey;
    static constexpr std::array kStyles { OV3::IconStyle::green, OV3::IconStyle::teal,
        OV3::IconStyle::amber, OV3::IconStyle::pink, OV3::IconStyle::blue, OV3::IconStyle::indigo,
        OV3::IconStyle::cyan };
    // The bytes are added as unsigned, because Polish letters have UTF-8 bytes above 127 that a
    // signed char would turn negative. "VPN" gives 86 + 80 + 78 = 244, and 244 % 7 = 6 picks cyan.
    // Adding or reordering styles would therefore recolour existing categories.
    unsigned sum = 0;
    for (const char byte : item.category().toUtf8())
        sum += static_cast<unsigned char>(byte);
    return kStyles[sum % kStyles.size()];
}

QString iconSymbol(const StartupItem& item)
{
    // The keys must match the category strings exactly, accents included.
    static const QHash<QString, QString> kSymbols {
        { QStringLiteral("Aktualizacje"), QStringLiteral("arrow.triangle.2.circlepath") },
        { QStringLiteral("Chmura"), QStringLiteral("cloud.fill") },
        { QStringLiteral("Deweloperskie"), QStringLiteral("hammer.fill") },
        { QStringLiteral("Bezpieczeństwo"), QStringLiteral("shield.fill") },
        { QStringLiteral("Komunikacja"), QStringLiteral("bubble.left.and.bubble.right.fill") },
        { QStringLiteral("Zdalny dostęp"), QStringLiteral("display") },
        { QStringLiteral("System"), QStringLiteral("gearshape.fill") },
        { QStringLiteral("VPN"), QStringLiteral("lock.shield.fill") },
        { QStringLiteral("Kopie zapasowe"), QStringLiteral("externaldrive.fill") },
        { QStringLiteral("Narzędzia"), QStringLiteral("wrench.and.screwdriver.fill") },
        { QStringLiteral("Peryferia"), QStringLiteral("keyboard.fill") },
        { QStringLiteral("Google"), QStringLiteral("app.badge") },
        { QStringLiteral("Microsoft"), QStringLiteral("app.badge") },
        { QStringLiteral("Adobe"), QStringLiteral("app.badge") },
        { QString(), QStringLiteral("questionmark") },
    };
    // An empty category has its own entry, the question mark; the bolt is for a category that has
    // a name but no entry here.
    return kSymbols.value(item.category(), QStringLiteral("bolt.fill"));
}

QString detailText(const StartupItem& item)
{
    QString base = item.description();
    if (!item.category().isEmpty())
        base += kMiddleDot + item.category();
    const QList<PersistenceUstalenie>* findings = flaggedFindings(item);
    // Without flagged findings the line is just the description and category.
    if (!findings)
        return base;
    // Findings come first, in the verdict's order, and those after the second are left out.
    // Findings "A.", "B.", "C." before a base of "D" read "A. B. D".
    QString detail = findings->at(0).opis;
    if (findings->size() > 1)
        detail += u' ' + findings->at(1).opis;
    return detail + u' ' + base;
}

QString tooltipOpis(const StartupItem& item)
{
    // The order of these tests decides the text. An item that is off gets the switching-on text
    // before its risk is looked at, and unknown safety comes before the category.
    if (!item.enabled())
        return item.displayName() + QStringLiteral(" znów będzie uruchamiać się razem z Makiem.");
    if (item.safety() == StartupSafety::unknown)
        return QStringLiteral("Nie wiemy, co ten program robi w tle. Wyłączaj ostrożnie.");
    // These three categories win over the safety level, so an update helper rated caution still
    // gets the sentence about updates.
    const QString category = item.category();
    if (category == QStringLiteral("Bezpieczeństwo"))
        return QStringLiteral("To ochrona Maca. Wyłączenie może ją ograniczyć.");
    if (category == QStringLiteral("Aktualizacje"))
        return QStringLiteral("Program przestanie sam sprawdzać aktualizacje.");
    if (category == QStringLiteral("Zdalny dostęp"))
        return QStringLiteral("Nikt nie połączy się z tym Makiem zdalnie.");
    switch (item.safety()) {
    case StartupSafety::caution:
        return QStringLiteral("Program przestanie działać w tle. Nadal otworzysz go ręcznie.");
    case StartupSafety::danger:
        return QStringLiteral("To część systemu. Wyłączenie może zakłócić pracę Maca.");
    // Unknown has already returned above. It is listed so that the switch names each level without
    // a default, which lets the compiler warn when a new one is added.
    case StartupSafety::safe:
    case StartupSafety::unknown:
        break;
    }
    return QStringLiteral(
        "Program przestanie uruchamiać się razem z Makiem. Nadal otworzysz go ręcznie.");
}

QString tooltipTitle(const StartupItem& item)
{
    return item.enabled() ? QStringLiteral("Wyłącz") : QStringLiteral("Włącz");
}

QString statusText(const StartupItem& item)
{
    // Asked first, because enabled() is no answer while the state is unknown; the text then tells
    // only what the item itself says about starting.
    if (!item.enabledKnown())
        return item.startsByItself() ? QStringLiteral("Stan nieznany, w pliku: start z Makiem")
                                     : QStringLiteral("Stan nieznany");
    return item.enabled() ? QStringLiteral("Autostart włączony")
                          : QStringLiteral("Autostart wyłączony");
}

std::optional<VerdictBadge> verdictBadge(const StartupItem& item)
{
    const QList<PersistenceUstalenie>* findings = flaggedFindings(item);
    if (!findings)
        return std::nullopt;
    // The verdict can be read without a check here, since flaggedFindings() returns findings only
    // when there is one. Flagged levels other than podejrzane get the milder warning badge.
    const bool suspicious = item.ocena()->poziom == PoziomUwagi::podejrzane;
    return VerdictBadge { findings->at(0).plakietka,
        suspicious ? OV3BadgeKind::impactHigh : OV3BadgeKind::warn };
}

} // namespace AutoStartupTexts
