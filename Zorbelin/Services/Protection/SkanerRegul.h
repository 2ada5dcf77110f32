#pragma once

#include "Services/FileWalk/EntryFacts.h"
#include "Services/Protection/RegulyXProtect.h"
#include "Services/Protection/WynikSkanuRegul.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SilnikRegul;

// The file stage of the protection check: compiles the rules of the XProtect bundle, walks
// the scan roots within the scope rules and scans every file worth it. One blocking call;
// when the rules cannot be found, read, compiled or loaded it gives an unavailable result
// with the reason for the user, never an error, and it logs nothing.
//
// The walk runs on the calling thread; each file is opened once, relative to its folder, and
// its first bytes read there, and the files worth it are scanned on the run's own threads,
// mapped as far as the listing gave (see PulaSkanerow). A FIFO put in a file's place cannot
// hold the walk. A file the rules could not scan counts as neither checked nor skipped.
namespace SkanerRegul
{

// The rule engine is part of every build.
inline constexpr bool silnikDostepny = true;

struct Opcje {
    // libyara when none.
    SilnikRegul* silnik = nullptr;
    // RegulyXProtect::znajdz when empty.
    std::function<std::optional<RegulyXProtect::Zrodlo>()> znajdzZrodlo {};
    // How an entry of an open folder is described, its link not followed; the walk's own
    // description when empty.
    std::function<FileWalk::EntryFacts(int folder, const char* name)> readFacts {};
};

// `katalogDomowy` defaults to the user's home, `katalogi` to the scope's roots for that
// home (the system's below the system root). `przerwij` and `postep` are called on the
// calling thread only, while the call runs; a stop takes effect at the next entry or root.
WynikSkanuRegul skanuj(const std::optional<QString>& katalogDomowy,
    const std::optional<QStringList>& katalogi, const std::function<bool()>& przerwij,
    const std::function<void(qint64)>& postep, const Opcje& opcje = {});

} // namespace SkanerRegul
