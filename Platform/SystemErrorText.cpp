/*
 * Turns an errno value into text in two independent ways: a Polish sentence chosen by a switch,
 * and the C library's own description. Neither reads errno itself, so a caller must save the
 * number before another call can overwrite it.
 */
#include "Platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace Platform
{

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("Nie ma takiego pliku ani folderu.");
    // Codes that share a message differ only in ways that would not help the reader, here a denied
    // access and a forbidden operation.
    case EACCES:
    case EPERM:
        return QStringLiteral("Brak uprawnień do tego miejsca.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Na dysku zabrakło miejsca.");
    case EROFS:
        return QStringLiteral("Dysk jest tylko do odczytu.");
    case EEXIST:
        return QStringLiteral("Coś o tej nazwie już tam jest.");
    case ENOTDIR:
        return QStringLiteral("Część ścieżki nie jest folderem.");
    case EISDIR:
        return QStringLiteral("To jest folder, a nie plik.");
    case ENOTEMPTY:
        return QStringLiteral("Folder nie jest pusty.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Plik jest w tej chwili używany.");
    case ENAMETOOLONG:
        return QStringLiteral("Nazwa albo ścieżka jest za długa.");
    case ELOOP:
        return QStringLiteral("Ścieżka prowadzi przez zbyt wiele dowiązań.");
    case EXDEV:
        return QStringLiteral("Nie można przenieść między dyskami.");
    case EIO:
        return QStringLiteral("Błąd odczytu albo zapisu na dysku.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Otwarto zbyt wiele plików naraz.");
    case ENOMEM:
        return QStringLiteral("Zabrakło pamięci.");
    case ETIMEDOUT:
        return QStringLiteral("Upłynął czas oczekiwania.");
    case ECONNREFUSED:
        return QStringLiteral("Serwer odmówił połączenia.");
    case ENETUNREACH:
    case EHOSTUNREACH:
        return QStringLiteral("Brak połączenia z siecią.");
    default:
        break;
    }
    // Unlisted numbers land here, so the result is never empty: EINVAL, 22 on Linux, gives "Błąd
    // systemu (kod 22)."
    return QStringLiteral("Błąd systemu (kod %1).").arg(errorNumber);
}

QString systemErrorLogText(int errorNumber)
{
    // The library's text comes in the locale's encoding, hence the local 8-bit decoding.
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace Platform
