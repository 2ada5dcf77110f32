/*
 * Checks how a code signature becomes a PodpisKodu, first from hand-written facts and then from
 * files on disk. The table tests call sklasyfikuj and znanyWydawca directly, so they need no files
 * and no signing layer. The fixture tests create a program file, register a fake signature under
 * its path, put the fake in place with a ScopedSeam and then call sprawdz, which has to gather the
 * facts itself. The fake also records the requirements it was asked about, so a test can check
 * which questions were left out as well as the answer. The seam must be in place before sprawdz
 * runs.
 */
#include "Services/Core/CodeSignatureInspector.h"

#include "support/FakeCodeSigning.h"
#include "support/MacHomeBuilder.h"

#include <gtest/gtest.h>

using CodeSignatureInspector::FaktyPodpisu;
using CodeSignatureInspector::Kotwica;
using Rodzaj = PodpisKodu::Rodzaj;

namespace
{

const QString kDeveloperName
    = QStringLiteral("Developer ID Application: Firma Sp. z o.o. (ABCDE12345)");
// The same identifier stands in brackets inside kDeveloperName, but the team has to come from its
// own field: the row with an empty team expects none even though the name still contains
// ABCDE12345.
const QString kTeam = QStringLiteral("ABCDE12345");

// A signature of the kind with nothing else known.
PodpisKodu bare(Rodzaj rodzaj)
{
    return { rodzaj, std::nullopt, std::nullopt, false };
}

} // namespace

TEST(CodeSignatureInspector, ClassifiesFromTheVerifiedAnchorNotFromNames)
{
    // The values in fakty are, in order, the certificate names, the team, the anchor that held,
    // the ad hoc flag and the failure status, where nullopt means the signature verified.
    struct Case {
        const char* what;
        FaktyPodpisu fakty;
        PodpisKodu expected;
    };
    // The signer's own certificate comes first and its issuers follow. Expected results take the
    // first name as the publisher, so the order matters.
    const QStringList developer { kDeveloperName, "Developer ID Certification Authority",
        "Apple Root CA" };
    // The rows pin an order of precedence. A failure status decides first, even over an anchor;
    // then the anchor picks the kind; without one, the ad hoc flag or an empty chain gives adHoc,
    // and a named chain without the flag gives nieznany. For example, "Software Signing" is apple
    // with Kotwica::apple but nieznany with Kotwica::zadna. Only brak discards the name and team.
    // The last field stays false throughout, because notarisation is not among these facts.
    const Case cases[] = {
        { "unsigned drops what the signature claims",
            { developer, kTeam, Kotwica::zadna, false, -67062 },
            { Rodzaj::brak, std::nullopt, std::nullopt, false } },
        { "Apple's own signature",
            { { "Software Signing", "Apple Code Signing Certification Authority" }, std::nullopt,
                Kotwica::apple, false, std::nullopt },
            { Rodzaj::apple, std::nullopt, "Software Signing", false } },
        { "Developer ID with its sealed team",
            { developer, kTeam, Kotwica::developerID, false, std::nullopt },
            { Rodzaj::developerID, kTeam, kDeveloperName, false } },
        { "App Store",
            { { "Apple Mac OS Application Signing" }, QStringLiteral("XYZ9876543"),
                Kotwica::appStore, false, std::nullopt },
            { Rodzaj::appStore, QStringLiteral("XYZ9876543"), "Apple Mac OS Application Signing",
                false } },
        { "a self-made certificate named like Apple's is not Apple",
            { { "Software Signing" }, std::nullopt, Kotwica::zadna, false, std::nullopt },
            { Rodzaj::nieznany, std::nullopt, "Software Signing", false } },
        { "a self-made 'Apple ' certificate with the ad hoc flag stays ad hoc",
            { { "Apple Development: Mallory" }, std::nullopt, Kotwica::zadna, true, std::nullopt },
            { Rodzaj::adHoc, std::nullopt, "Apple Development: Mallory", false } },
        { "a self-made Developer ID name keeps its team for display but is unknown",
            { { kDeveloperName }, kTeam, Kotwica::zadna, false, std::nullopt },
            { Rodzaj::nieznany, kTeam, kDeveloperName, false } },
        { "ad hoc without certificates", { {}, std::nullopt, Kotwica::zadna, true, std::nullopt },
            { Rodzaj::adHoc, std::nullopt, std::nullopt, false } },
        { "no certificates even without the flag",
            { {}, std::nullopt, Kotwica::zadna, false, std::nullopt },
            { Rodzaj::adHoc, std::nullopt, std::nullopt, false } },
        { "a tampered bundle keeps signer and team",
            { developer, kTeam, Kotwica::zadna, false, -67061 },
            { Rodzaj::uniewazniony, kTeam, kDeveloperName, false } },
        { "a revoked certificate", { developer, kTeam, Kotwica::zadna, false, -2147409652 },
            { Rodzaj::uniewazniony, kTeam, kDeveloperName, false } },
        { "another validity failure is unknown, with signer and team",
            { developer, kTeam, Kotwica::zadna, false, -67068 },
            { Rodzaj::nieznany, kTeam, kDeveloperName, false } },
        { "a failure outweighs an anchor",
            { developer, kTeam, Kotwica::developerID, false, -67061 },
            { Rodzaj::uniewazniony, kTeam, kDeveloperName, false } },
        { "an empty team identifier is none",
            { developer, QString(), Kotwica::developerID, false, std::nullopt },
            { Rodzaj::developerID, std::nullopt, kDeveloperName, false } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeSignatureInspector::sklasyfikuj(c.fakty), c.expected) << c.what;
}

TEST(CodeSignatureInspector, KnownPublisherIsExactlyTheAnchoredKinds)
{
    const std::pair<Rodzaj, bool> cases[] = {
        { Rodzaj::apple, true },
        { Rodzaj::developerID, true },
        { Rodzaj::appStore, true },
        { Rodzaj::adHoc, false },
        { Rodzaj::brak, false },
        { Rodzaj::uniewazniony, false },
        { Rodzaj::nieznany, false },
    };
    // The cast prints the kind as a number, which identifies the failing row.
    for (const auto& [rodzaj, known] : cases)
        EXPECT_EQ(bare(rodzaj).znanyWydawca(), known) << int(rodzaj);
}

class CodeSignatureInspectorOnFiles : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so signatures and recorded requirements do
    // not carry over from one test to the next.
    void SetUp() override { signing_ = std::make_shared<FakeCodeSigning>(); }

    // Returns the path the file builder gave back, which is also the key of the signature, so pass
    // exactly this string to sprawdz.
    QString program(const QString& name, FakeCodeSigning::Signature signature)
    {
        // The literal is split because a hex escape takes every hex digit after it: in one piece,
        // the E of ELF would become part of the escape.
        const QString path = mac_.file("/Applications/" + name + ".app/Contents/MacOS/" + name,
            "\x7f"
            "ELF");
        signing_->signatures.insert(path, std::move(signature));
        return path;
    }

    // The satisfied set holds the requirement texts this signature meets; one left out counts as
    // not met. Note that team comes before flags here but after them in SigningInformation.
    static FakeCodeSigning::Signature valid(
        QStringList names, std::optional<QString> team, QSet<QString> satisfied, quint32 flags = 0)
    {
        return { Platform::CodeSigning::valid,
            Platform::SigningInformation { std::move(names), flags, std::move(team) },
            std::move(satisfied) };
    }

    MacHomeBuilder mac_;
    // Shared with the seam, so a test can still query the recorded requirements after sprawdz has
    // used the fake.
    std::shared_ptr<FakeCodeSigning> signing_;
};

TEST_F(CodeSignatureInspectorOnFiles, AnchoredSignaturesAreCheckedForNotarisation)
{
    const QString apple = program("Safari",
        valid({ "Software Signing" }, std::nullopt,
            { CodeSignatureInspector::wymaganieKotwicy(Kotwica::apple),
                CodeSignatureInspector::wymaganieNotaryzacji() }));
    // Meets its anchor but not the notarisation requirement, so the kind is still developerID and
    // only the last field turns false.
    const QString developer = program("Tool",
        valid({ kDeveloperName }, kTeam,
            { CodeSignatureInspector::wymaganieKotwicy(Kotwica::developerID) }));
    Platform::ScopedSeam<Platform::CodeSigning> seam(signing_);

    EXPECT_EQ(CodeSignatureInspector::sprawdz(apple),
        (PodpisKodu { Rodzaj::apple, std::nullopt, "Software Signing", true }));
    EXPECT_EQ(CodeSignatureInspector::sprawdz(developer),
        (PodpisKodu { Rodzaj::developerID, kTeam, kDeveloperName, false }));
}

TEST_F(CodeSignatureInspectorOnFiles, UnanchoredOrFailedSignaturesAreNeverCheckedForNotarisation)
{
    // Even a signature that would pass the notarisation check is not asked once it is not
    // anchored: the flag means nothing without a known publisher.
    const QString adHoc = program(
        "Home", valid({}, std::nullopt, { CodeSignatureInspector::wymaganieNotaryzacji() }, 0x2));
    // These flags must be read as ad hoc: a named chain with no anchor and no flag would come out
    // as nieznany, not the adHoc expected below.
    const QString forged = program("Fake", valid({ "Apple Inc." }, std::nullopt, {}, 0x10002));
    // The check fails but the signing information is still readable, which is how the result keeps
    // its signer and team.
    const QString tampered = program("Broken",
        { Platform::CodeSigning::signatureFailed,
            Platform::SigningInformation { { kDeveloperName }, 0, kTeam }, {} });
    Platform::ScopedSeam<Platform::CodeSigning> seam(signing_);

    EXPECT_EQ(CodeSignatureInspector::sprawdz(adHoc), bare(Rodzaj::adHoc));
    EXPECT_EQ(CodeSignatureInspector::sprawdz(forged),
        (PodpisKodu { Rodzaj::adHoc, std::nullopt, "Apple Inc.", false }));
    EXPECT_EQ(CodeSignatureInspector::sprawdz(tampered),
        (PodpisKodu { Rodzaj::uniewazniony, kTeam, kDeveloperName, false }));
    // Has to follow the sprawdz calls, since the record is filled only while they run.
    for (const QString& path : { adHoc, forged, tampered })
        EXPECT_FALSE(signing_->requirementsChecked(path).contains(
            CodeSignatureInspector::wymaganieNotaryzacji()))
            << path.toStdString();
    // A failed signature is not tried against the anchors either.
    EXPECT_EQ(signing_->requirementsChecked(tampered), QStringList { QString() });
}

TEST_F(CodeSignatureInspectorOnFiles, MissingSigningInformationLeavesAnEmptyChain)
{
    // The check succeeds but yields no information, so sprawdz has no names and no flag to go on
    // and ends at adHoc, as in the table row without certificates.
    const QString unsignedInfo
        = program("Bare", { Platform::CodeSigning::valid, std::nullopt, {} });
    Platform::ScopedSeam<Platform::CodeSigning> seam(signing_);
    EXPECT_EQ(CodeSignatureInspector::sprawdz(unsignedInfo), bare(Rodzaj::adHoc));
}

TEST_F(CodeSignatureInspectorOnFiles, UninspectableFilesAreUnknownNeverUnsigned)
{
    // An existing file, so that under the Linux layer the unknown result cannot be put down to a
    // missing path.
    const QString real = mac_.file("/usr/local/bin/tool", "#!/bin/sh\n");
    {
        // The inner block ends this seam before the Linux one is installed.
        Platform::ScopedSeam<Platform::CodeSigning> seam(signing_);
        EXPECT_EQ(CodeSignatureInspector::sprawdz(mac_.system("/missing")), bare(Rodzaj::nieznany));
    }
    // The Linux layer cannot verify anything, so an existing program must not read as unsigned.
    Platform::ScopedSeam<Platform::CodeSigning> linux(
        std::make_shared<Platform::LinuxCodeSigning>());
    for (const QString& path : { real, mac_.system("/missing") })
        EXPECT_EQ(CodeSignatureInspector::sprawdz(path), bare(Rodzaj::nieznany))
            << path.toStdString();
}
