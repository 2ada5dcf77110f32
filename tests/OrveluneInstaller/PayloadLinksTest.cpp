/*
 * Checks which symbolic links a payload may contain: those whose target, followed step by step,
 * stays within the bundle. Each test makes links in a sealed bundle and asks
 * payloadLinksStayInside(); the table also runs validatePayload(), to show that its verdict
 * follows the link check.
 */
#include "PayloadLinks.h"
#include "PayloadValidation.h"

#include "support/SealedBundles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

const QString kLinkedIdentifier = QStringLiteral("com.example.zorbelin-links");

// A sealed payload whose program runs, with the links of the case's making.
class PayloadLinksTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    QString outside = mac.file(QStringLiteral("/Users/konto/Documents/private.txt"), "sekret");
    QString bundle = sealedInstallerBundle(
        mac, QStringLiteral("/Volumes/Zorbelin/Payload/Zorbelin.app"), kLinkedIdentifier);

    // Gives the relative links of the table an existing target inside the bundle.
    void SetUp() override
    {
        mac.file(QStringLiteral(
                     "/Volumes/Zorbelin/Payload/Zorbelin.app/Contents/Frameworks/Qt/lib/QtCore"),
            "lib");
    }

    void makeLink(const QByteArray& target, const QByteArray& relative)
    {
        const QByteArray path = QFile::encodeName(bundle) + '/' + relative;
        ASSERT_EQ(::symlink(target.constData(), path.constData()), 0) << relative.toStdString();
    }
};

TEST_F(PayloadLinksTest, OnlyLinksThatStayInsideTheBundleAreInstalled)
{
    struct Case {
        QByteArray target;
        QByteArray link;
        bool allowed;
    };
    const QByteArray absoluteOutside = QFile::encodeName(outside);
    const QByteArray absoluteInside = QFile::encodeName(bundle) + "/Contents/Info.plist";
    // Targets count from the link's own folder. From Contents/Frameworks, "../../.." passes
    // Contents and the bundle and ends outside, while ".." from Contents is the bundle itself and
    // allowed. "Escape" goes down four folders and up five. Absolute targets are refused even when
    // they point inside, and a missing target inside is accepted.
    const Case cases[] = {
        { "Qt/lib/QtCore", "Contents/Frameworks/QtCore", true },
        { "../Frameworks/Qt/lib", "Contents/MacOS/lib", true },
        { "Qt/lib/../lib/./QtCore", "Contents/Frameworks/Current", true },
        { "missing/inside", "Contents/Frameworks/Dangling", true },
        { absoluteOutside, "Contents/Private", false },
        { absoluteInside, "Contents/Info-link.plist", false },
        { "../../../../../Users/konto/Documents", "Contents/Documents", false },
        { "..", "Contents/Up", true },
        { "../../..", "Contents/Frameworks/Out", false },
        { "Contents/Frameworks/Qt/lib/../../../../..", "Escape", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString() + " -> " + c.target.toStdString());
        makeLink(c.target, c.link);
        // Sealed again after each new link, so a refusal cannot come from an outdated seal.
        ASSERT_TRUE(Platform::writeBundleSeal(QFile::encodeName(bundle)));
        EXPECT_EQ(payloadLinksStayInside(QFile::encodeName(bundle)), c.allowed);
        EXPECT_EQ(validatePayload(bundle, kLinkedIdentifier),
            c.allowed
                ? std::nullopt
                : std::optional(InstallEngine::Error::of(InstallEngine::Failure::invalidPayload)));
        // A refused link left behind would make each later case fail too; allowed ones may stay.
        if (!c.allowed) {
            ASSERT_EQ(::unlink((QFile::encodeName(bundle) + '/' + c.link).constData()), 0);
        }
    }
}

TEST_F(PayloadLinksTest, ALinkThatLeavesThroughAnotherLinkInsideIsRefused)
{
    // Each link alone stays in: "Deep/In/up" names the bundle itself, and "Deep/In/out"
    // goes up once from there.
    mac.folder(QStringLiteral("/Volumes/Zorbelin/Payload/Zorbelin.app/Deep/In"));
    makeLink("../..", "Deep/In/up");
    EXPECT_TRUE(payloadLinksStayInside(QFile::encodeName(bundle)));
    // Read as text, "up/.." would cancel out to Deep/In. Followed on disk, "up" leads to the
    // bundle and ".." then leaves it, so links on the way have to be resolved.
    makeLink("up/..", "Deep/In/out");
    EXPECT_FALSE(payloadLinksStayInside(QFile::encodeName(bundle)));
}

TEST_F(PayloadLinksTest, ALinkCycleIsRefused)
{
    // The two links name each other and never reach a target, unlike the dangling link above,
    // whose place inside the bundle is known.
    makeLink("b", "Contents/a");
    makeLink("a", "Contents/b");
    EXPECT_FALSE(payloadLinksStayInside(QFile::encodeName(bundle)));
}

} // namespace
