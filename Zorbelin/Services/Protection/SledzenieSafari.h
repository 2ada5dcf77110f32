#pragma once

#include "Services/Protection/RaportSledzenia.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

// Safari's tracking report, read from a copy of its observations database, never from the
// live file. The copy lies in a private scratch folder for the length of one report.
namespace SledzenieSafari
{

// The bounds of the three runs of sqlite3: each ends at its deadline (a database whose
// query never ends) or as soon as `przerwij` answers true (the check's stop), and the
// report then says so rather than that Safari has no data.
struct Ograniczenia {
    std::function<bool()> przerwij;
    std::chrono::milliseconds czasZapytania { 30000 };
};

// Why a report was cut short: its query ran out of time, or the check was stopped.
extern const QString zaDlugo;
extern const QString przerwane;

// Blocks on the copy and three runs of sqlite3. The current user's home when none is given.
RaportSledzenia raport(
    const std::optional<QString>& katalogDomowy = std::nullopt, const Ograniczenia& granice = {});

// The places the database may be, in the order they are tried.
QStringList mozliweSciezki(const QString& katalogDomowy);

// The prevalent trackers seen under the most sites, at most 8.
extern const QString zapytanieNajczestsze;

// The trackers of that query's output ("domain|sites" lines).
QList<FirmaSledzaca> sparsuj(const QString& wyjscie);

} // namespace SledzenieSafari
