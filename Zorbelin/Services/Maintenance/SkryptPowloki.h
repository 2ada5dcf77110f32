#pragma once

#include "Models/SekcjaSkryptu.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace NaprawaInternetu
{

// One labelled command of a batched script.
struct PozycjaSkryptu {
    QString klucz;
    QString polecenie;

    bool operator==(const PozycjaSkryptu&) const = default;
};

using Sekcje = QHash<QString, Sekcja>;

// A fresh 128-bit random value, in hex, for one run's markers. The commands print what the
// network and the system hand them (a login page, a host file): a marker line among that
// output must not pass for one of ours.
QString nowyZnacznik();

// One line per item: the command in a subshell with its errors merged, then a marker on a
// line of its own carrying the label, the subshell's status and `znacznik`. No item can
// stop the script.
QString skrypt(const QList<PozycjaSkryptu>& pozycje, const QString& znacznik);

// The output split back into items at the markers that carry `znacznik`. Lines after the
// last marker belong to no item; a later marker of a label replaces an earlier one.
Sekcje sekcje(const QString& wyjscie, const QString& znacznik);

// The text's lines, split at every kind of line break, empty lines dropped.
QStringList linie(const QString& tekst);

} // namespace NaprawaInternetu
