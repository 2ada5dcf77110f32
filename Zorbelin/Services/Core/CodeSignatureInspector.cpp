/*
 * Gathers what the platform reports about a file's signature into FaktyPodpisu and turns those
 * facts into a PodpisKodu. sprawdz does the asking, while sklasyfikuj decides from the facts alone
 * and needs no file. Anchors are tried only after the plain validity check has passed, and
 * notarization only once the classified result counts as a known publisher. No state is kept
 * between calls.
 */
#include "Services/Core/CodeSignatureInspector.h"

#include "Platform/CodeSigning.h"

namespace CodeSignatureInspector
{
namespace
{

constexpr quint32 adHocFlag = 0x2;

using Rodzaj = PodpisKodu::Rodzaj;

bool satisfies(
    const Platform::CodeSigning& signing, const QString& path, const QString& requirement)
{
    return signing.checkValidity(path, requirement) == Platform::CodeSigning::valid;
}

Kotwica satisfiedAnchor(const Platform::CodeSigning& signing, const QString& path)
{
    // The first requirement met decides, so the order settles a signature that would meet more
    // than one, and a file costs one to three checks here.
    for (const Kotwica kotwica : { Kotwica::apple, Kotwica::developerID, Kotwica::appStore }) {
        if (satisfies(signing, path, wymaganieKotwicy(kotwica)))
            return kotwica;
    }
    return Kotwica::zadna;
}

Rodzaj kindOfValid(const FaktyPodpisu& fakty)
{
    switch (fakty.kotwica) {
    case Kotwica::apple:
        return Rodzaj::apple;
    case Kotwica::developerID:
        return Rodzaj::developerID;
    case Kotwica::appStore:
        return Rodzaj::appStore;
    case Kotwica::zadna:
        break;
    }
    // Valid but under none of the anchors: without certificate names, or with the ad hoc flag,
    // nobody vouches for it. A named certificate that meets no anchor stays nieznany, however well
    // known its name looks.
    if (fakty.urzedy.isEmpty() || fakty.adHoc)
        return Rodzaj::adHoc;
    return Rodzaj::nieznany;
}

Rodzaj kindOfFailed(qint32 status)
{
    // A status outside the named ones means the check failed for another reason, so it becomes
    // nieznany and is not passed off as a missing signature.
    switch (status) {
    case Platform::CodeSigning::signatureFailed:
    case Platform::CodeSigning::certificateRevoked:
        return Rodzaj::uniewazniony;
    case Platform::CodeSigning::unsigned_:
        return Rodzaj::brak;
    default:
        return Rodzaj::nieznany;
    }
}

} // namespace

QString wymaganieKotwicy(Kotwica kotwica)
{
    switch (kotwica) {
    case Kotwica::apple:
        return QStringLiteral("anchor apple");
    case Kotwica::developerID:
        // Certificate 1 is the issuer of the leaf: Developer ID needs a marker field in both, the
        // App Store requirement only one in the leaf.
        return QStringLiteral(
            "anchor apple generic and certificate 1[field.1.2.840.113635.100.6.2.6]"
            " and certificate leaf[field.1.2.840.113635.100.6.1.13]");
    case Kotwica::appStore:
        return QStringLiteral(
            "anchor apple generic and certificate leaf[field.1.2.840.113635.100.6.1.9]");
    case Kotwica::zadna:
        break;
    }
    return {};
}

QString wymaganieNotaryzacji()
{
    return QStringLiteral("notarized");
}

PodpisKodu sklasyfikuj(const FaktyPodpisu& fakty)
{
    PodpisKodu podpis;
    if (!fakty.urzedy.isEmpty())
        podpis.urzad = fakty.urzedy.first();
    // An empty team identifier counts as none, so zespol is either unset or has text.
    if (fakty.zespol && !fakty.zespol->isEmpty())
        podpis.zespol = fakty.zespol;
    // A failure status takes precedence: the anchor and the ad hoc flag are not looked at when one
    // is set.
    podpis.rodzaj = fakty.bladWaznosci ? kindOfFailed(*fakty.bladWaznosci) : kindOfValid(fakty);
    // A file without a signature has no signer, so a name or team present in the facts must not
    // reach the result.
    if (podpis.rodzaj == Rodzaj::brak) {
        podpis.urzad.reset();
        podpis.zespol.reset();
    }
    return podpis;
}

PodpisKodu sprawdz(const QString& sciezka)
{
    const auto signing = Platform::Seam<Platform::CodeSigning>::current();
    const std::optional<qint32> status = signing->checkValidity(sciezka);
    if (!status)
        return {};

    FaktyPodpisu fakty;
    // Asked for even when the check failed, so a revoked signature can still show its names and
    // team.
    if (const auto info = signing->signingInformation(sciezka)) {
        fakty.urzedy = info->certificateNames;
        fakty.adHoc = (info->flags.value_or(0) & adHocFlag) != 0;
        fakty.zespol = info->teamIdentifier;
    }
    if (*status == Platform::CodeSigning::valid)
        fakty.kotwica = satisfiedAnchor(*signing, sciezka);
    else
        fakty.bladWaznosci = status;

    PodpisKodu podpis = sklasyfikuj(fakty);
    if (podpis.znanyWydawca())
        podpis.notaryzowany = satisfies(*signing, sciezka, wymaganieNotaryzacji());
    return podpis;
}

} // namespace CodeSignatureInspector
