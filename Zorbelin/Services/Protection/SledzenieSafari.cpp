#include "Services/Protection/SledzenieSafari.h"

#include "Foundation/DecimalInteger.h"
#include "Foundation/TextLines.h"
#include "Platform/Paths.h"
#include "Platform/ProcessRunner.h"
#include "Platform/ScratchFolder.h"
#include "Platform/ToolPaths.h"
#include "Services/Core/ContentReader.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace SledzenieSafari
{

namespace
{

const QString brakDostepu = QStringLiteral(
    "Zorbelin nie ma jeszcze dostępu do danych Safari albo ta przeglądarka nie była tu używana.");
const QString bladOdczytu = QStringLiteral("Nie udało się odczytać danych Safari.");
const QString brakDanych = QStringLiteral("Safari nie zebrała jeszcze danych o śledzeniu.");

RaportSledzenia niedostepny(const QString& powod)
{
    RaportSledzenia raport;
    raport.powodNiedostepnosci = powod;
    return raport;
}

bool czytelny(const QString& sciezka)
{
    return ::access(QFile::encodeName(sciezka).constData(), R_OK) == 0;
}

bool writeAll(int fd, const char* bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// The tracking database of a real profile is a few megabytes; a copy never takes more of
// the temporary folder than this, whatever stands at its name.
constexpr qint64 kNajwiekszaKopia = 256LL * 1024 * 1024;

bool sameZera(const char* bytes, qint64 size)
{
    return std::all_of(bytes, bytes + size, [](char byte) { return byte == 0; });
}

// Copies a regular file, never through a link, into a new file of the scratch folder, up
// to the bound above. A run of zeros is left a hole, so a sparse file stays sparse.
bool skopiuj(const QString& zrodlo, const Platform::FileSystem::ScratchFolder& folder,
    const QByteArray& nazwa)
{
    const QByteArray source = QFile::encodeName(zrodlo);
    const Platform::Descriptor from = ContentReader::open(source);
    struct stat facts {
    };
    if (!from || ::fstat(from.get(), &facts) != 0 || facts.st_size > kNajwiekszaKopia)
        return false;
    const Platform::Descriptor to = folder.createFile(nazwa);
    if (!to)
        return false;
    std::vector<char> buffer(std::size_t(1) << 20);
    qint64 copied = 0;
    for (;;) {
        const qint64 got
            = ContentReader::readFull(from.get(), buffer.data(), qint64(buffer.size()), source);
        if (got < 0)
            return false;
        if (got == 0)
            return ::ftruncate(to.get(), off_t(copied)) == 0;
        copied += got;
        if (copied > kNajwiekszaKopia)
            return false;
        const bool written = sameZera(buffer.data(), got)
            ? ::lseek(to.get(), off_t(got), SEEK_CUR) >= 0
            : writeAll(to.get(), buffer.data(), got);
        if (!written)
            return false;
    }
}

// The tool's output, or none when its run was cut short (the report then says why in
// `przerwany`).
std::optional<QString> zapytaj(const QString& baza, const QString& zapytanie,
    const Ograniczenia& granice, std::optional<QString>& przerwany)
{
    if (przerwany)
        return std::nullopt;
    const std::optional<QString> tool
        = Platform::toolPaths().tool(QStringLiteral("/usr/bin/sqlite3"));
    if (!tool)
        return QString();
    Platform::ProcessOptions options;
    options.timeout = granice.czasZapytania;
    options.stopRequested = granice.przerwij;
    // An empty start-up file first, so the user's own settings for the tool (~/.sqliterc)
    // cannot change what it prints.
    const Platform::ProcessResult result = Platform::processRunner().run(*tool,
        { QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-readonly"), baza,
            zapytanie },
        options);
    if (result.stopped || result.timedOut) {
        przerwany = result.stopped ? przerwane : zaDlugo;
        return std::nullopt;
    }
    if (!result.started)
        return QString();
    return Platform::decodeOutput(result.standardOutput, Platform::OutputDecoding::EmptyOnInvalid)
        .value_or(QString());
}

qint64 liczba(const std::optional<QString>& wyjscie)
{
    return wyjscie ? decimalInteger(wyjscie->trimmed()).value_or(0) : 0;
}

} // namespace

const QString zaDlugo
    = QStringLiteral("Odczyt danych Safari trwał zbyt długo, więc go przerwałem.");
const QString przerwane = QStringLiteral("Przerwane");

const QString zapytanieNajczestsze = QStringLiteral(
    "SELECT o.registrableDomain, COUNT(DISTINCT s.topFrameDomainID) FROM ObservedDomains o "
    "JOIN SubframeUnderTopFrameDomains s ON s.subFrameDomainID = o.domainID "
    "WHERE o.isPrevalent = 1 GROUP BY o.domainID ORDER BY 2 DESC LIMIT 8;");

QStringList mozliweSciezki(const QString& katalogDomowy)
{
    const QString home = katalogDomowy.endsWith(u'/') ? katalogDomowy.chopped(1) : katalogDomowy;
    return {
        home
            + QStringLiteral("/Library/Containers/com.apple.Safari/Data/Library/WebKit/"
                             "WebsiteData/ResourceLoadStatistics/observations.db"),
        home + QStringLiteral("/Library/WebKit/WebsiteData/ResourceLoadStatistics/observations.db"),
        home + QStringLiteral("/Library/Safari/ResourceLoadStatistics/observations.db"),
    };
}

QList<FirmaSledzaca> sparsuj(const QString& wyjscie)
{
    QList<FirmaSledzaca> firmy;
    for (const QString& line : splitAtNewlines(wyjscie, Qt::SkipEmptyParts)) {
        // Bars at the start are no piece; the second piece is all that follows the first bar
        // after the domain, so a line with a third column reads as no count.
        qsizetype start = 0;
        while (start < line.size() && line.at(start) == u'|')
            ++start;
        const qsizetype bar = line.indexOf(u'|', start);
        if (bar < 0)
            continue;
        const QString domena = line.mid(start, bar - start);
        const QString reszta = line.mid(bar + 1);
        const std::optional<qint64> stron = decimalInteger(reszta);
        if (domena.isEmpty() || reszta.isEmpty() || !stron || *stron <= 0)
            continue;
        if (!domena.contains(u'.') || domena.startsWith(u'-'))
            continue;
        firmy.append({ domena, *stron });
    }
    return firmy;
}

RaportSledzenia raport(const std::optional<QString>& katalogDomowy, const Ograniczenia& granice)
{
    QString zrodlo;
    for (const QString& sciezka : mozliweSciezki(katalogDomowy.value_or(Platform::paths().home())))
        if (czytelny(sciezka)) {
            zrodlo = sciezka;
            break;
        }
    if (zrodlo.isEmpty())
        return niedostepny(brakDostepu);

    // The copy holds the user's browsing history: it goes where nobody else can read it, and
    // the folder takes it and its companions away when the report is made.
    std::optional<Platform::FileSystem::ScratchFolder> folder
        = Platform::FileSystem::ScratchFolder::make();
    const QByteArray nazwa = "zorbelin-sledzenie-"
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1() + ".db";
    if (!folder || !skopiuj(zrodlo, *folder, nazwa))
        return niedostepny(bladOdczytu);
    for (const char* suffix : { "-wal", "-shm" })
        if (czytelny(zrodlo + QLatin1String(suffix)))
            skopiuj(zrodlo + QLatin1String(suffix), *folder, nazwa + suffix);

    const QString kopia = folder->filePath(QString::fromLatin1(nazwa));
    RaportSledzenia raport;
    std::optional<QString> przerwany;
    raport.firmNatretnych = liczba(zapytaj(kopia,
        QStringLiteral("SELECT COUNT(*) FROM ObservedDomains WHERE isPrevalent = 1;"), granice,
        przerwany));
    raport.stronZnanych = liczba(zapytaj(
        kopia, QStringLiteral("SELECT COUNT(*) FROM ObservedDomains;"), granice, przerwany));
    raport.najczestsze
        = sparsuj(zapytaj(kopia, zapytanieNajczestsze, granice, przerwany).value_or(QString()));
    if (przerwany)
        return niedostepny(*przerwany);
    if (raport.stronZnanych < 1)
        return niedostepny(brakDanych);
    raport.dostepny = true;
    return raport;
}

} // namespace SledzenieSafari
