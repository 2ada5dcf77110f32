/*
 * Drives the step from a downloaded disk image to the installer on it, with fakes for the tool
 * lookup, the process runner and the signature checks. The fixture scripts what hdiutil answers
 * and builds the mounted volume from folders under a test root; UpdateImage takes the mount point
 * from that answer and searches there. podlaczIZnajdzInstalator stops once the application is
 * found, while przygotujInstalator also demands the pinned signature. Either way the result holds
 * an application with its volume, or only an error text.
 */
#include "Services/Updates/UpdateImage.h"

#include "support/FakeCodeSigning.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/MacHomeBuilder.h"

#include <gtest/gtest.h>

using Platform::ScopedSeam;

namespace
{

const QString hdiutilPath = QStringLiteral("/usr/bin/hdiutil");
// Covers a tool that is missing or does not start, an image that mounted nothing, and an installer
// whose signature is refused.
const QString cannotOpen = QStringLiteral("Nie udało się otworzyć pobranego pliku.");
// Covers an attach that exits with an error and output from which no entities can be read.
const QString damaged = QStringLiteral("Pobrany plik jest uszkodzony. Pobierz ponownie ze strony.");

class UpdateImageTest : public ::testing::Test
{
protected:
    UpdateImageTest()
    {
        // The key is the path the code asks for and the value is the one to run. They differ on
        // purpose: answers are registered for /opt/hdiutil, so running the asked-for path directly
        // would not meet them.
        tools->tools.insert(hdiutilPath, QStringLiteral("/opt/hdiutil"));
        volume = mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0"));
    }

    // What the tool printed, its mount point moved into the test's root.
    void attachAnswers(int exitCode, const QByteArray& output)
    {
        QByteArray moved = output;
        moved.replace("/Volumes/Zorbelin 3.5.0", volume.toUtf8());
        // The answer goes to the runner held at this moment, so a test that replaces the runner
        // must do so before calling this.
        runner->respond(QStringLiteral("/opt/hdiutil"), FakeProcessRunner::exited(exitCode, moved));
    }

    MacHomeBuilder mac;
    QString volume;
    QString image = QStringLiteral("/tmp/Zorbelin-update-X/Zorbelin.dmg");
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    std::shared_ptr<FakeCodeSigning> signing = std::make_shared<FakeCodeSigning>();
    // The seams are declared after the fakes they take, so they are built later and destroyed
    // first.
    ScopedSeam<Platform::ToolPaths> toolSeam { tools };
    ScopedSeam<Platform::ProcessRunner> runnerSeam { runner };
    ScopedSeam<Platform::CodeSigning> signingSeam { signing };
};

} // namespace

TEST_F(UpdateImageTest, FindsTheApplicationOnTheFirstMountedVolume)
{
    attachAnswers(0, FakeProcessRunner::fixture(QStringLiteral("hdiutil/attach-update.plist")));
    // Three decoys come before the real installer: a plain file, a folder whose whole name is the
    // extension, and a folder whose ending only begins with .app.
    mac.file(QStringLiteral("/Volumes/Zorbelin 3.5.0/Przeczytaj.txt"), "tekst");
    mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0/.app"));
    mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0/Zorbelin.application"));
    mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0/Instalator Zorbelin.app"));

    const ZnalezionyInstalator found = UpdateImage::podlaczIZnajdzInstalator(image);
    EXPECT_EQ(found,
        (ZnalezionyInstalator {
            volume + QStringLiteral("/Instalator Zorbelin.app"), volume, std::nullopt }));
    // A single call means that the volume is not detached again: its path is part of the result.
    // The -nobrowse option keeps the volume out of Finder, and -plist asks for output that can be
    // parsed.
    ASSERT_EQ(runner->calls().size(), 1);
    EXPECT_EQ(runner->calls().first().arguments,
        (QStringList { QStringLiteral("attach"), image, QStringLiteral("-nobrowse"),
            QStringLiteral("-plist") }));
}

TEST_F(UpdateImageTest, EachFailureOfTheAttachOrTheSearchHasItsText)
{
    // The answer that leads to success in the test above fails in the last row, because here
    // nothing is put on the volume.
    const QByteArray mounted
        = FakeProcessRunner::fixture(QStringLiteral("hdiutil/attach-update.plist"));
    const struct {
        const char* name;
        int exitCode;
        QByteArray output;
        QString text;
    } cases[] = {
        { "rejected image", 1,
            FakeProcessRunner::fixture(QStringLiteral("hdiutil/attach-not-recognized.txt")),
            damaged },
        { "not a property list", 0, "attached\n", damaged },
        { "no entities", 0,
            Platform::PropertyList::toBytes(
                Platform::PlistValue::dictionary({}), Platform::PropertyList::Format::xml),
            damaged },
        { "no volume mounted", 0,
            FakeProcessRunner::fixture(QStringLiteral("hdiutil/attach-unmounted.plist")),
            cannotOpen },
        { "no application on the volume", 0, mounted,
            QStringLiteral("W pobranym pliku nie ma instalatora.") },
    };
    for (const auto& sample : cases) {
        // A fresh runner for each row keeps one row's answer from serving the next. The inner seam
        // stands in for the fixture's until the row ends.
        runner = std::make_shared<FakeProcessRunner>();
        ScopedSeam<Platform::ProcessRunner> seam(runner);
        attachAnswers(sample.exitCode, sample.output);
        EXPECT_EQ(UpdateImage::podlaczIZnajdzInstalator(image),
            (ZnalezionyInstalator { std::nullopt, std::nullopt, sample.text }))
            << sample.name;
    }
}

TEST_F(UpdateImageTest, WithoutTheAttachToolNothingIsRun)
{
    tools->tools.clear();
    EXPECT_EQ(UpdateImage::podlaczIZnajdzInstalator(image).blad, cannotOpen);
    EXPECT_TRUE(runner->calls().isEmpty());
    // A tool that is listed but cannot be started says the same.
    tools->tools.insert(hdiutilPath, QStringLiteral("/opt/hdiutil"));
    // No answer was registered for /opt/hdiutil in this test, which is how the fake plays a tool
    // that does not start.
    EXPECT_EQ(UpdateImage::podlaczIZnajdzInstalator(image).blad, cannotOpen);
}

// Downloaded code runs only as the maker's own installer: any other signature, none
// included, withholds it.
TEST_F(UpdateImageTest, AnInstallerIsGivenOnlyWhenItsSignatureMeetsThePinnedRequirement)
{
    // One attach answer serves all the rows, so the signature is the only thing that differs
    // between them.
    attachAnswers(0, FakeProcessRunner::fixture(QStringLiteral("hdiutil/attach-update.plist")));
    const QString installer = mac.folder(QStringLiteral("/Volumes/Zorbelin 3.5.0/Instalator.app"));
    const QString requirement = UpdateImage::installerRequirement();
    // Only the shape of the requirement is checked, an identifier and the unit named in the leaf
    // certificate, so the values themselves are not repeated here.
    EXPECT_TRUE(requirement.startsWith(QStringLiteral("identifier \"")));
    EXPECT_TRUE(requirement.contains(QStringLiteral("certificate leaf[subject.OU] = \"")));

    const struct {
        const char* name;
        // Empty leaves the installer out of the fake's signatures altogether, unlike the unsigned
        // row, which has an entry with a status.
        std::optional<FakeCodeSigning::Signature> signature;
        bool given;
    } cases[] = {
        { "pinned identity", FakeCodeSigning::Signature { 0, std::nullopt, { requirement } },
            true },
        { "someone else's valid signature",
            FakeCodeSigning::Signature {
                0, std::nullopt, { QStringLiteral("anchor apple generic") } },
            false },
        { "broken signature",
            FakeCodeSigning::Signature {
                Platform::CodeSigning::signatureFailed, std::nullopt, { requirement } },
            false },
        { "unsigned",
            FakeCodeSigning::Signature { Platform::CodeSigning::unsigned_, std::nullopt, {} },
            false },
        { "cannot be inspected", std::nullopt, false },
    };
    for (const auto& sample : cases) {
        signing->signatures.clear();
        if (sample.signature)
            signing->signatures.insert(installer, *sample.signature);
        const ZnalezionyInstalator found = UpdateImage::przygotujInstalator(image);
        // A refusal withholds the volume as well as the installer, so the caller gets no path to
        // open, only the text.
        const ZnalezionyInstalator expected = sample.given
            ? ZnalezionyInstalator { installer, volume, std::nullopt }
            : ZnalezionyInstalator { std::nullopt, std::nullopt, cannotOpen };
        EXPECT_EQ(found, expected) << sample.name;
    }
    // One check for each of the five rows: the requirement is put to the test on every call, and
    // no verdict is kept from an earlier one.
    EXPECT_EQ(signing->requirementsChecked(installer).size(), 5);
}
