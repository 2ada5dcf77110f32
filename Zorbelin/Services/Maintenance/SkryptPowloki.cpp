/*
 * Packs several shell commands into one script and takes the combined output apart again. A run
 * draws one random value, hands it to skrypt to print after each command, and passes the same
 * value to sekcje, which accepts a marker line only when it ends with that value. Both sides must
 * agree on the marker's four space-separated parts: prefix, label, exit status, random value.
 */
#include "Services/Maintenance/SkryptPowloki.h"

#include <QRandomGenerator>

#include <array>

namespace NaprawaInternetu
{

namespace
{

const QString znakKroku = QStringLiteral("__ZB_KROK");

bool koniecLinii(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString nowyZnacznik()
{
    // Each word is padded to eight hex digits, so 0x1f becomes "0000001f" and the text is always
    // 32 characters without a space.
    std::array<quint32, 4> slowa {};
    QRandomGenerator::system()->fillRange(slowa.data(), slowa.size());
    QString tekst;
    for (const quint32 slowo : slowa)
        tekst += QStringLiteral("%1").arg(slowo, 8, 16, QLatin1Char('0'));
    return tekst;
}

QString skrypt(const QList<PozycjaSkryptu>& pozycje, const QString& znacznik)
{
    QStringList wiersze;
    // The label lands inside printf's quoted format, so it must hold no space, quote, percent sign
    // or backslash.
    for (const PozycjaSkryptu& pozycja : pozycje) {
        // The line feed before the marker keeps it off the last line of an output that
        // does not end with one.
        wiersze.append(QStringLiteral("( ") + pozycja.polecenie
            + QStringLiteral(" ) 2>&1; printf '\\n") + znakKroku + u' ' + pozycja.klucz
            + QStringLiteral(" %s ") + znacznik + QStringLiteral("\\n' \"$?\""));
    }
    return wiersze.join(u'\n');
}

QStringList linie(const QString& tekst)
{
    QStringList wynik;
    qsizetype poczatek = 0;
    // Runs one step past the end so that a last line without a break is still taken.
    for (qsizetype i = 0; i <= tekst.size(); ++i) {
        if (i < tekst.size() && !koniecLinii(tekst[i]))
            continue;
        if (i > poczatek)
            wynik.append(tekst.mid(poczatek, i - poczatek));
        poczatek = i + 1;
    }
    return wynik;
}

Sekcje sekcje(const QString& wyjscie, const QString& znacznik)
{
    Sekcje wynik;
    QStringList zebrane;
    for (const QString& linia : linie(wyjscie)) {
        const QStringList kawalki = linia.split(u' ', Qt::SkipEmptyParts);
        // An empty value accepts no marker at all, so everything counts as plain output.
        const bool nasz = linia.startsWith(znakKroku) && !znacznik.isEmpty() && kawalki.size() >= 2
            && kawalki.last() == znacznik;
        if (!nasz) {
            zebrane.append(linia);
            continue;
        }
        bool liczba = false;
        // A marker with a wrong part count or a non-numeric status stores nothing, yet still
        // discards the lines gathered before it.
        const int kod = kawalki.size() == 4 ? kawalki[2].toInt(&liczba) : 0;
        if (liczba)
            wynik.insert(kawalki[1], Sekcja { zebrane.join(u'\n'), kod });
        zebrane.clear();
    }
    return wynik;
}

} // namespace NaprawaInternetu
