/*
 * Runs a script through sh and returns its decoded output; a shell that cannot be started is
 * logged and gives an empty string, which callers cannot tell from a script that printed nothing.
 */
#include "Services/Maintenance/OdczytPowloki.h"

#include "Platform/SystemErrorText.h"
#include "Services/Core/AppLogger.h"

#include <cerrno>

namespace NaprawaInternetu
{

QString odczyt(const QString& skrypt, const SrodowiskoInternetu& srodowisko)
{
    const auto blad = [&](const QString& opis) {
        if (srodowisko.logger)
            srodowisko.logger->error(
                QStringLiteral("Napraw internet: nie udało się uruchomić sh: ") + opis,
                QStringLiteral("internet"));
        return QString();
    };
    // The raw path is taken, not the quoted word narzedzie() gives, because it goes to the process
    // runner and not into a command line.
    const std::optional<QString> sh = srodowisko.narzedzia->tool(QStringLiteral("/bin/sh"));
    if (!sh)
        return blad(Platform::systemErrorLogText(ENOENT));
    // Each item merges its own errors into the output; the shell's own are not read.
    const Platform::ProcessResult wynik
        = srodowisko.procesy->run(*sh, { QStringLiteral("-c"), skrypt });
    // The exit status is not checked: output of a script that ended badly is still returned.
    if (!wynik.started)
        return blad(
            wynik.startErrorSystemText.isEmpty() ? wynik.startError : wynik.startErrorSystemText);
    return Platform::decodeOutput(wynik.standardOutput, Platform::OutputDecoding::Repair)
        .value_or(QString());
}

} // namespace NaprawaInternetu
