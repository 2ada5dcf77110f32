/*
 * Turns one snapshot of facts into the Polish texts, the tone and the choice of buttons of the
 * home screen's hero card. Nothing is kept between calls: the verdict is worked out from the facts
 * and picks the branch, so texts made from the same snapshot agree with each other. No verdict is
 * a case of its own, with its own title, lead and buttons. The longer leads are put together by
 * helpers, where the order of the tests decides which single finding is named.
 */
#include "Views3/Screens/SmartCare/WelcomeHero.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Services/Core/CleanupJournal.h"

#include <QLocale>

#include <algorithm>

namespace
{

const QString kHeroNotChecked = QStringLiteral("JESZCZE NIE SPRAWDZONE");

OV3TextRuns runs(std::initializer_list<OV3TextRun> parts)
{
    return OV3TextRuns(parts);
}

OV3TextRun plain(const QString& text)
{
    return { text, false };
}

OV3TextRun bold(const QString& text)
{
    return { text, true };
}

// A missing tile, a tile without a size and a size of zero all give 0, so the result alone does
// not tell an unread tile from an empty one.
qint64 junkBytes(const WelcomeFacts& facts)
{
    const auto junk = facts.tile(SmartCareCategory::smieci);
    return junk && junk->sizeBytes ? *junk->sizeBytes : 0;
}

QString percentText(int percent)
{
    return QString::number(percent) + QStringLiteral(" %");
}

// Shared by the all-good and the attention lead. Polish needs three noun forms: 1 ślad, 2 ślady, 5
// śladów.
OV3TextRuns tracesLead(int traces)
{
    return runs({ plain(QStringLiteral("Zbiera się ")),
        bold(ov3Plural(
            traces, QStringLiteral("ślad"), QStringLiteral("ślady"), QStringLiteral("śladów"))),
        plain(QStringLiteral(" aktywności. Możesz je wyczyścić - hasła i zakładki zostają.")) });
}

// What the lead names for a tile that could not be read, as what was not checked.
QString notChecked(SmartCareCategory category)
{
    // The phrases are in the genitive, as the negated "Nie udało się sprawdzić" requires; a new
    // one has to fit that sentence too.
    switch (category) {
    case SmartCareCategory::smieci:
        return QStringLiteral("niepotrzebnych plików");
    case SmartCareCategory::prywatnosc:
        return QStringLiteral("śladów aktywności");
    case SmartCareCategory::autostart:
        return QStringLiteral("programów przy starcie");
    case SmartCareCategory::kondycjaDysku:
        return QStringLiteral("stanu dysku");
    case SmartCareCategory::duplikaty:
    case SmartCareCategory::duzePliki:
    case SmartCareCategory::analizaMiejsca:
        break;
    }
    return QStringLiteral("wolnego miejsca");
}

// A check with nothing to report: what it found to clean, else that all is clean, and what
// it could not read; the clean Mac is never claimed over a tile it could not read.
OV3TextRuns allGoodLead(const WelcomeFacts& facts)
{
    const QList<SmartCareCategory> unknown = facts.unknownCategories();
    OV3TextRuns lead;
    const qint64 junk = junkBytes(facts);
    // Only the first finding is named, junk before traces. With neither found but a tile unread,
    // no branch applies and the lead stays empty for now.
    if (junk != 0)
        lead = runs({ plain(QStringLiteral("Zbiera się ")), bold(OV3::Format::fileSize(junk)),
            plain(QStringLiteral(" niepotrzebnych plików. Można je usunąć bezpiecznie.")) });
    else if (facts.input.privacyTraceCount > 0)
        lead = tracesLead(facts.input.privacyTraceCount);
    else if (unknown.isEmpty())
        lead = runs({ plain(
            QStringLiteral("Nic do sprzątania. Twój Mac jest czysty - wróć za kilka dni.")) });
    if (unknown.isEmpty())
        return lead;
    QStringList names;
    for (const SmartCareCategory category : unknown)
        names << notChecked(category);
    // The space is added only after an earlier sentence. With no junk, no traces and only privacy
    // unread, the whole lead is "Nie udało się sprawdzić: śladów aktywności."
    lead << plain((lead.isEmpty() ? QString() : QStringLiteral(" "))
        + QStringLiteral("Nie udało się sprawdzić: ") + names.join(QStringLiteral(", "))
        + QStringLiteral("."));
    return lead;
}

OV3TextRuns attentionLead(const WelcomeFacts& facts)
{
    const VerdictInput& input = facts.input;
    const QString free = OV3::Format::fileSize(facts.diskFree);
    // The order of these tests is the order of importance, as the first that holds returns. 9
    // percent free is named here, while 10 goes on to the battery.
    if (input.freePercent <= 9)
        return runs({ plain(QStringLiteral("Zostało ")),
            bold(free + QStringLiteral(" wolnego miejsca (") + percentText(input.freePercent)
                + QStringLiteral(")")),
            plain(QStringLiteral(". Sprzątanie zwolni około ")
                + OV3::Format::fileSize(junkBytes(facts)) + QStringLiteral(".")) });
    // 79 percent is reported, 80 is not, and an absent reading goes on to the startup programs.
    if (input.batteryPercent && *input.batteryPercent < 80)
        return runs(
            { plain(QStringLiteral("Bateria trzyma ")), bold(percentText(*input.batteryPercent)),
                plain(QStringLiteral(" fabrycznej pojemności. Działa, ale krócej - warto "
                                     "zaplanować wymianę.")) });
    if (input.userAgentCount > 0) {
        const auto startup = facts.tile(SmartCareCategory::autostart);
        const int count = startup && startup->count ? *startup->count : 0;
        // The tile's count may be absent and then counts as 0; taking the larger keeps the number
        // from falling below the one that led here. A tile count of 3 with 5 agents gives 5.
        const int n = std::max(count, input.userAgentCount);
        QString names;
        if (startup && !startup->names.isEmpty()) {
            names = QStringLiteral(" (") + startup->names.join(QStringLiteral(", "));
            // The ellipsis says that the list is partial: two names for 5 agents end in "…" inside
            // the bracket.
            if (startup->names.size() < input.userAgentCount)
                names += QStringLiteral("…");
            names += QStringLiteral(")");
        }
        return runs({ plain(QStringLiteral("Z Makiem startuje ")),
            bold(ov3Plural(n, QStringLiteral("program"), QStringLiteral("programy"),
                QStringLiteral("programów"))),
            plain(names
                + QStringLiteral(". Zobacz listę i wyłącz te, których nie potrzebujesz. Ty "
                                 "decydujesz.")) });
    }
    // The count is not tested here: this relies on the verdict asking for attention over traces
    // when nothing above applies.
    return tracesLead(input.privacyTraceCount);
}

} // namespace

namespace WelcomeHero
{

QString eyebrow(const WelcomeFacts& facts)
{
    const auto verdict = facts.verdict();
    // Comes before the date and the results are looked at, so missing access is shown even when an
    // earlier check left both. An absent verdict compares unequal and goes on.
    if (verdict == Verdict::needsAccess)
        return QStringLiteral("JEDNA ZGODA, RAZ");
    // Also taken while a check is running, as scanned() is false then. Past this line the date can
    // be dereferenced.
    if (!facts.lastScanDate || !facts.scanned())
        return kHeroNotChecked;
    const QDateTime date = *facts.lastScanDate;
    // Compares calendar days, not elapsed hours: a check at 23:50 is no longer "dziś" at 00:10.
    const QString when = date.date() == facts.now.date()
        ? QStringLiteral("dziś")
        : CleanupJournal::relativeLabel(date, facts.now);
    // An area is named only when the check read it: a disk that reports no state was not
    // checked, whatever the rest of the check found.
    const QList<SmartCareCategory> unknown = facts.unknownCategories();
    // One category that was read is enough to name the area, so "miejsce" drops out only when all
    // four of its categories are unknown.
    const auto read = [&unknown](std::initializer_list<SmartCareCategory> categories) {
        return std::any_of(categories.begin(), categories.end(),
            [&unknown](SmartCareCategory category) { return !unknown.contains(category); });
    };
    QStringList areas;
    if (read({ SmartCareCategory::kondycjaDysku }))
        areas << QStringLiteral("dysk");
    if (read({ SmartCareCategory::smieci, SmartCareCategory::duplikaty,
            SmartCareCategory::duzePliki, SmartCareCategory::analizaMiejsca }))
        areas << QStringLiteral("miejsce");
    if (read({ SmartCareCategory::prywatnosc }))
        areas << QStringLiteral("prywatność");
    // The battery does not go through the unknown categories; having a percentage is what counts
    // as checked.
    if (facts.batteryPercent)
        areas << QStringLiteral("bateria");
    // Named outright so that the capitals follow Polish rules whatever the system's language; a
    // Turkish locale, for one, would turn the "i" of "dziś" into a dotted capital.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QString text = QStringLiteral("SPRAWDZONE ");
    text += polish.toUpper(when);
    text += QStringLiteral(" O ");
    text += OV3::Format::time(date);
    // Without a readable area the separator goes too, and the text ends with the time.
    if (!areas.isEmpty()) {
        text += QStringLiteral(" · ");
        text += polish.toUpper(areas.join(QStringLiteral(", ")));
    }
    return text;
}

EyebrowTone eyebrowTone(const std::optional<Verdict>& verdict)
{
    if (verdict == Verdict::attention)
        return EyebrowTone::warn;
    if (verdict == Verdict::critical)
        return EyebrowTone::bad;
    // No verdict, missing access and all good share the plain tone.
    return EyebrowTone::plain;
}

QString title(const std::optional<Verdict>& verdict)
{
    if (!verdict)
        return QStringLiteral("Sprawdźmy Twój Mac.");
    switch (*verdict) {
    case Verdict::needsAccess:
        return QStringLiteral("Pozwól Zorbelin sprawdzić cały Mac.");
    case Verdict::allGood:
        return QStringLiteral("Twój Mac działa sprawnie.");
    case Verdict::attention:
        return QStringLiteral("Twój Mac potrzebuje uwagi.");
    case Verdict::critical:
        // Critical leaves the switch for the title below it.
        break;
    }
    return QStringLiteral("Sprawdź swój Mac.");
}

QString title(const WelcomeFacts& facts)
{
    const auto verdict = facts.verdict();
    // Only the all-good title is replaced, since it speaks for the whole Mac; the other verdicts
    // keep theirs even with tiles unread.
    if (verdict == Verdict::allGood && !facts.unknownCategories().isEmpty())
        return QStringLiteral("Bez problemów w tym, co udało się sprawdzić.");
    return title(verdict);
}

OV3TextRuns lead(const WelcomeFacts& facts)
{
    const auto verdict = facts.verdict();
    if (!verdict)
        return runs({ plain(QStringLiteral(
            "Skan i podgląd są zawsze darmowe. Nic nie zniknie bez Twojej zgody.")) });
    switch (*verdict) {
    case Verdict::needsAccess:
        return runs({ plain(QStringLiteral(
            "Kliknij przycisk, w oknie Ustawień włącz przełącznik obok Zorbelin i wróć. Wtedy "
            "sprawdzimy wszystko: Safari, Wiadomości i pliki.")) });
    case Verdict::allGood:
        return allGoodLead(facts);
    case Verdict::attention:
        return attentionLead(facts);
    case Verdict::critical:
        break;
    }
    // A critical verdict has two texts. The disk's own problem goes first, because a backup
    // matters more than space; otherwise the lead speaks of the space left.
    if (facts.input.diskHealthy == false)
        return runs({ plain(QStringLiteral("Dysk zgłasza problem. Zrób dziś kopię zapasową w "
                                           "Time Machine, potem posprzątaj.")) });
    return runs({ plain(QStringLiteral("Zostało tylko ")),
        bold(OV3::Format::fileSize(facts.diskFree) + QStringLiteral(" (")
            + percentText(facts.input.freePercent) + QStringLiteral(")")),
        plain(QStringLiteral(" wolnego miejsca. Posprzątaj, żeby Mac znów działał płynnie.")) });
}

Buttons buttons(const std::optional<Verdict>& verdict)
{
    if (!verdict)
        return Buttons::check;
    // Every verdict of a finished check, good or bad, leads to the review buttons.
    return verdict == Verdict::needsAccess ? Buttons::access : Buttons::review;
}

QString footnote(const std::optional<Verdict>& verdict)
{
    // Chosen by the buttons rather than by the verdict, so the note always matches the buttons it
    // stands under.
    switch (buttons(verdict)) {
    case Buttons::access:
        return QStringLiteral("Niczego nie usuwamy sami. Zgodę cofniesz w każdej chwili.");
    case Buttons::check:
        return QStringLiteral("Pierwszy skan niczego nie usunie. Sam zdecydujesz, co dalej.");
    case Buttons::review:
        break;
    }
    return QStringLiteral(
        "Najpierw zobaczysz listę plików. Nic nie zniknie bez Twojego kliknięcia.");
}

bool cleanEnabled(const WelcomeFacts& facts)
{
    const auto junk = facts.tile(SmartCareCategory::smieci);
    // Agrees with junkBytes() being other than zero: no tile, no size or a size of 0 disables the
    // button.
    return junk && junk->sizeBytes && *junk->sizeBytes != 0;
}

std::optional<OV3TextRuns> historyLine(const WelcomeFacts& facts)
{
    // Both are needed, as the sentence names the total and the last date, which is dereferenced
    // below. A total of 0 or less gives no line.
    if (facts.totalReclaimed < 1 || !facts.lastCleanup)
        return std::nullopt;
    return runs({ plain(QStringLiteral("Od instalacji Zorbelin odzyskał dla Ciebie ")),
        bold(OV3::Format::fileSize(facts.totalReclaimed)),
        plain(QStringLiteral(". Ostatnie sprzątanie: ")
            + CleanupJournal::relativeLabel(*facts.lastCleanup, facts.now)
            + QStringLiteral(".")) });
}

} // namespace WelcomeHero
