/*
 * Turns one launchd property list into the facts that PersistenceHeuristics scores. ocen() drives
 * the work: it parses the file, runs fakty() a first time just to learn the program path, finds
 * that program on disk with plikProgramu(), and has its signature inspected where access allows.
 * It then runs fakty() again with the signature and existence it found, and passes the result on.
 * fakty() itself touches no file, so StartupManager can also call it on a list it has already
 * parsed.
 */
#include "Services/Startup/PersistenceScanner.h"

#include "Platform/Paths.h"
#include "Platform/PrivacyGate.h"
#include "Services/Core/CodeSignatureInspector.h"
#include "Services/Startup/PersistenceHeuristics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace PersistenceScanner
{

namespace
{

using Platform::PlistValue;

PodpisKodu nieznanyPodpis()
{
    return { PodpisKodu::Rodzaj::nieznany, std::nullopt, std::nullopt, false };
}

// One element that is not text rejects the whole array, so the positions of the remaining
// arguments can never shift unnoticed.
std::optional<QStringList> tekstyTablicy(const PlistValue& value)
{
    if (value.type() != PlistValue::Type::array)
        return std::nullopt;
    QStringList texts;
    for (const PlistValue& item : value.items()) {
        const std::optional<QString> text = item.toString();
        if (!text)
            return std::nullopt;
        texts.append(*text);
    }
    return texts;
}

QMap<QString, QString> mapaTekstow(const PlistValue& value)
{
    QMap<QString, QString> map;
    if (value.type() != PlistValue::Type::dictionary)
        return map;
    for (const auto& [key, item] : value.entries()) {
        const std::optional<QString> text = item.toString();
        // A single value that is not text discards the pairs gathered so far: the map is either
        // complete or empty.
        if (!text)
            return {};
        map.insert(key, *text);
    }
    return map;
}

// Our own data folder is not another application's, whatever the access.
bool wDanychInnejAplikacji(const QString& sciezka)
{
    const QString home = Platform::paths().home();
    if (sciezka.startsWith(home + QStringLiteral("/Library/Application Support/Zorbelin")))
        return false;
    for (const char* folder :
        { "/Library/Application Support/", "/Library/Containers/", "/Library/Group Containers/" }) {
        if (sciezka.startsWith(home + QLatin1String(folder)))
            return true;
    }
    return false;
}

bool maPelnyDostepDoDysku()
{
    // The gate's own answer wins. Only when it has none does a readable bookmarks file decide, and
    // a missing one counts as no access.
    if (const std::optional<bool> answer = Platform::privacyGate().fullDiskAccess())
        return *answer;
    const QString probe
        = Platform::paths().inHome(QStringLiteral("Library/Safari/Bookmarks.plist"));
    return ::access(QFile::encodeName(probe).constData(), R_OK) == 0;
}

bool istnieje(const QString& path)
{
    struct stat st;
    // stat follows links, so a link whose target is gone counts as missing.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool jestProgramem(const QString& path)
{
    struct stat st;
    const QByteArray encoded = QFile::encodeName(path);
    // Folders usually carry the execute bit too, so they have to be ruled out separately.
    return ::stat(encoded.constData(), &st) == 0 && !S_ISDIR(st.st_mode)
        && ::access(encoded.constData(), X_OK) == 0;
}

} // namespace

PersistenceFakty fakty(const PlistValue& zPlist, const QString& sciezkaPlist,
    const PodpisKodu& podpis, bool programIstnieje)
{
    PersistenceFakty f;
    if (const std::optional<QString> label = zPlist[QStringLiteral("Label")].toString()) {
        f.etykieta = *label;
    } else {
        f.etykieta = QFileInfo(sciezkaPlist).fileName();
        if (f.etykieta.endsWith(QLatin1String(".plist")))
            f.etykieta.chop(6);
    }
    f.sciezkaPlist = sciezkaPlist;
    const std::optional<QStringList> arguments
        = tekstyTablicy(zPlist[QStringLiteral("ProgramArguments")]);
    // Program wins over the first argument, yet the first argument is dropped from the arguments
    // either way: ["/bin/sh", "-c", "x"] without Program gives "/bin/sh" and ["-c", "x"].
    if (const std::optional<QString> program = zPlist[QStringLiteral("Program")].toString())
        f.sciezkaProgramu = *program;
    else if (arguments && !arguments->isEmpty())
        f.sciezkaProgramu = arguments->first();
    if (arguments && !arguments->isEmpty())
        f.argumenty = arguments->mid(1);
    f.podpis = podpis;
    f.programIstnieje = programIstnieje;
    f.zmienneSrodowiska = mapaTekstow(zPlist[QStringLiteral("EnvironmentVariables")]);
    f.uruchamiaPrzyStarcie = zPlist[QStringLiteral("RunAtLoad")].toBool().value_or(false);
    const PlistValue& keepAlive = zPlist[QStringLiteral("KeepAlive")];
    // A boolean is taken as it is. A dictionary of conditions has no boolean value but is present,
    // so it counts as true; a missing key gives false.
    f.trzymaPrzyZyciu = keepAlive.toBool().value_or(!keepAlive.isNone());
    return f;
}

std::optional<QString> plikProgramu(const QString& sciezkaProgramu)
{
    if (sciezkaProgramu.contains(u'/'))
        return istnieje(sciezkaProgramu) ? std::optional(sciezkaProgramu) : std::nullopt;
    if (sciezkaProgramu.isEmpty())
        return std::nullopt;
    for (const char* folder : { "/usr/bin/", "/bin/", "/usr/sbin/", "/sbin/" }) {
        const QString candidate = QLatin1String(folder) + sciezkaProgramu;
        if (jestProgramem(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<OcenaPersystencji> ocen(const QString& sciezkaPlist)
{
    const std::optional<PlistValue> plist = Platform::PropertyList::readFile(sciezkaPlist);
    if (!plist || plist->type() != PlistValue::Type::dictionary)
        return std::nullopt;

    // Rules that look at where the list lies see it as a Mac would, without the root.
    const QString resolved = QFileInfo(sciezkaPlist).canonicalFilePath();
    // The canonical path is empty when the file cannot be resolved; the path as given then stands
    // in.
    const QString macPath = Platform::paths().macForm(resolved.isEmpty() ? sciezkaPlist : resolved);

    PodpisKodu podpis = nieznanyPodpis();
    bool programIstnieje = false;
    const PersistenceFakty wstepne = fakty(*plist, macPath, podpis, false);
    if (wstepne.sciezkaProgramu) {
        if (const std::optional<QString> plik = plikProgramu(*wstepne.sciezkaProgramu)) {
            programIstnieje = true;
            // Access is asked about only for a program inside another application's data. Without
            // it the signature stays unknown, while the program still counts as existing.
            if (!wDanychInnejAplikacji(*plik) || maPelnyDostepDoDysku())
                podpis = CodeSignatureInspector::sprawdz(*plik);
        }
    }
    return PersistenceHeuristics::ocen(fakty(*plist, macPath, podpis, programIstnieje));
}

} // namespace PersistenceScanner
