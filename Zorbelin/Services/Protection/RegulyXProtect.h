#pragma once

#include "Platform/PropertyList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The malware rules macOS keeps in its own XProtect bundle, which the system updates by
// itself: only read here, never written, and read anew by every call. Bundle locations are
// the system's, below the system root.
namespace RegulyXProtect
{

struct Zrodlo {
    QString sciezkaPakietu {};
    QString sciezkaRegul {};
    // Present only when the script rule file could be read.
    std::optional<QString> sciezkaRegulSkryptow {};
    // The rules of the rule file and, when it could be read, of the script rule file.
    qint64 regul = 0;
    std::optional<QString> wersja {};
    qint64 zablokowanychRozszerzen = 0;

    bool operator==(const Zrodlo&) const = default;
};

struct ZablokowaneRozszerzenie {
    QString identyfikator;
    QString wydawca;

    bool operator==(const ZablokowaneRozszerzenie&) const = default;
};

// The three places a bundle may be, in the order they are tried.
QStringList mozliweSciezkiPakietu();
// The first bundle whose rule file is a readable UTF-8 text, even when a later one is newer.
std::optional<Zrodlo> znajdz();
// The rule declarations of a rule text, counted line by line (not parsed): a line that
// begins with "rule ", "private rule " or "global rule " once trimmed, comments left out.
qint64 policzReguly(const QString& tekst);
// The text of a rule file, when it is a readable regular file of at most 64 MiB holding valid
// UTF-8. Never waits on a FIFO put in its place.
std::optional<QString> tekstReguly(const QString& sciezka);
std::optional<QString> wersja(const Platform::PlistValue& zListy);
// The entries with both identifiers present and not empty, in file order.
QList<ZablokowaneRozszerzenie> zablokowaneRozszerzenia(const Platform::PlistValue& zListy);
// The list of the first bundle that has a non-empty one; no rule file is needed.
QList<ZablokowaneRozszerzenie> zablokowaneRozszerzenia();

} // namespace RegulyXProtect
