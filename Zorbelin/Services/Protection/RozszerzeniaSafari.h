#pragma once

#include "Services/Protection/OcenaRozszerzenia.h"
#include "Services/Protection/RegulyXProtect.h"
#include "Services/Protection/RozszerzenieSafari.h"

#include <QList>
#include <QString>

#include <optional>

// Safari's app extensions as pluginkit lists them, judged against the extensions XProtect
// blocks. Reports nothing as an error: what cannot be run or read gives fewer extensions.
namespace RozszerzeniaSafari
{

using Znalezione = QList<OcenioneRozszerzenie<RozszerzenieSafari>>;

// Every registered extension in the listing's order, clean ones included. Blocks on the
// tool and on one signature check per extension.
Znalezione znajdz();
// Whether this system has the tool that lists them: without it an empty listing says
// nothing of the extensions.
bool listaDostepna();

// The extensions of pluginkit's verbose listing.
QList<RozszerzenieSafari> sparsuj(const QString& wyjscie);

OcenaRozszerzenia ocen(const RozszerzenieSafari& rozszerzenie,
    const QList<RegulyXProtect::ZablokowaneRozszerzenie>& zablokowane,
    const std::optional<QString>& wydawcaProgramu);

} // namespace RozszerzeniaSafari
