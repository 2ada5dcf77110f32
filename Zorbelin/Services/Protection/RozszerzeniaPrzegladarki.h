#pragma once

#include "Services/Protection/OcenaRozszerzenia.h"
#include "Services/Protection/RozszerzenieFakty.h"

#include <QList>
#include <QString>

// The extensions of the Chromium-family browsers, read from each profile's "Secure
// Preferences". Only reads: what cannot be read gives fewer extensions, never an error, and
// a file that is there but cannot be read is named.
namespace RozszerzeniaSkaner
{

using Znalezione = QList<OcenioneRozszerzenie<RozszerzenieFakty>>;

// The longest "Secure Preferences" read, far beyond any a browser writes: a longer one is
// passed over unread rather than held in memory whole, as a planted file of gigabytes would.
inline constexpr qint64 najwiekszyPlikPreferencji = 32LL << 20;

// A profile whose "Secure Preferences" is there but could not be read (past the bound, not a
// regular file, no access): what extensions it holds is not known.
struct Nieprzeczytany {
    QString przegladarka;
    QString profil;
    bool operator==(const Nieprzeczytany&) const = default;
};
struct Wynik {
    Znalezione znalezione;
    QList<Nieprzeczytany> nieprzeczytane;
};

// Every extension of every profile of every known browser of the user, browser by browser
// in a fixed order, profiles in the order their folder lists them. Blocks on file reads.
Znalezione znajdz();
// The same, with the profiles whose file could not be read.
Wynik znajdzZPominietymi();

// The extensions of one profile, from its "Secure Preferences" file.
Znalezione zProfilu(const QString& sciezka, const QString& przegladarka, const QString& profil);

} // namespace RozszerzeniaSkaner

// The fixed rules that score an extension. Pure: the same facts give the same assessment.
namespace RozszerzeniaHeuristics
{

OcenaRozszerzenia ocen(const RozszerzenieFakty& fakty);

} // namespace RozszerzeniaHeuristics
