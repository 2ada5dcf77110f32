#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What the file stage of the protection check looks at: its roots, the places it passes over,
// how deep it goes below a few roots and which files are worth handing to the rule scanner.
// Plain, case-sensitive text tests on absolute paths in their Mac form (the waste-of-time
// places excepted, which ignore case); nothing is resolved, followed or read from disk.
namespace ZakresSkanu
{

// Files larger than this are never scanned.
inline constexpr qint64 maksymalnyRozmiar = 209'715'200;

// The 19 roots of a check, system folders first; the home folder may end with "/".
QStringList katalogiDoSkanu(const QString& katalogDomowy);

// True when the entry at this path (and, for a folder, everything below it) is passed over.
bool pomijamy(const QString& sciezka);
// The same for a folder the walk is about to enter. Inside an application bundle a folder is
// judged as what lies in it (its path with "/" added), so the parts of a bundle that carry
// code are entered and its resources are not; the bundle's Contents folder and its Library,
// the way to login items and launch services, are entered too.
bool pomijamyKatalog(const QString& sciezka);

// The depth limit of a root, 0 for none.
qint64 limitGlebokosci(const QString& korzen);
// True when the entry lies at or beyond its root's depth limit.
bool zaGleboko(const QString& sciezka, const QString& korzen);

// Whether a file is worth scanning, from its path, first bytes (at most 8 are looked at
// by the scanner) and size. This is the rule the scanner uses.
bool wartoSkanowac(const QString& sciezka, QByteArrayView pierwszeBajty, qint64 rozmiar);
// The stricter decision from content and size alone, without the text rule.
bool wartoSkanowac(QByteArrayView pierwszeBajty, qint64 rozmiar);

} // namespace ZakresSkanu
