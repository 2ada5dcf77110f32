/*
 * Checks how PermissionDenial judges errors and paths, using tables of cases. The error table
 * feeds isPermissionError single errors and chains built with wrap, and the path table feeds
 * kindFor a path together with an explicit home. A last test moves the home out of /Users to pin
 * down when the /System/Volumes/Data form of a path counts as the same place.
 */
#include "Services/DiskTree/PermissionDenial.h"

#include <gtest/gtest.h>

namespace
{

std::shared_ptr<const DomainError> wrap(DomainError error)
{
    return std::make_shared<const DomainError>(std::move(error));
}

} // namespace

TEST(PermissionDenialTest, RecognisesRefusalsThroughTheChainOfUnderlyingErrors)
{
    const QString other = QStringLiteral("NSURLErrorDomain");
    // A posix error is judged by its own code alone: code 2 stays false although it wraps a 13.
    // Cocoa 256 and the unlisted domain say nothing themselves, so the answer comes from the
    // errors beneath, here up to two levels down.
    const struct {
        DomainError error;
        bool expected;
    } cases[] = {
        { DomainError::posix(13), true },
        { DomainError::posix(1), true },
        { { DomainError::posixDomain, 2, wrap(DomainError::posix(13)) }, false },
        { { DomainError::cocoaDomain, 257, nullptr }, true },
        { { DomainError::cocoaDomain, 256, nullptr }, false },
        { { DomainError::cocoaDomain, 256, wrap(DomainError::posix(1)) }, true },
        { { other, 5, wrap({ other, 6, wrap(DomainError::posix(13)) }) }, true },
        { { other, 5, nullptr }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PermissionDenial::isPermissionError(c.error), c.expected)
            << c.error.domain.toStdString() << " " << c.error.code;
}

TEST(PermissionDenialTest, ClassifiesPathsForAHomeUnderUsers)
{
    using enum PermissionDenialKind;
    const QString home = QStringLiteral("/Users/u");
    // DesktopOld is actionable, so the folder names match as prefixes and not as whole path
    // components. The /System/Volumes/Data form is honoured for the home, but
    // /System/Volumes/Data/Volumes/Backup does not become the actionable /Volumes/Backup.
    const struct {
        const char* path;
        PermissionDenialKind expected;
    } cases[] = {
        { "/Users/u/Documents/Taxes", actionable },
        { "/Users/u/DesktopOld", actionable },
        { "/System/Volumes/Data/Users/u/Pictures", actionable },
        { "/Users/u/.Trash/old", ignoredSystem },
        { "/System/Volumes/Data/Users/u/.Trash/x", ignoredSystem },
        { "/Users/u/Library/Application Support/com.apple.TCC", ignoredSystem },
        { "/Users/u/Projects", unknown },
        { "/Users/other/Documents", unknown },
        { "/Volumes/Backup/Photos", actionable },
        { "/Network/Servers/x", actionable },
        { "/System/Volumes/Data/Volumes/Backup", ignoredSystem },
        { "/private/var/db/something", ignoredSystem },
        { "/usr/local/bin", ignoredSystem },
        { "/Library/Caches/com.apple.xyz", ignoredSystem },
        { "/Library/Caches/Other", unknown },
        { "/x/.Spotlight-V100/store", ignoredSystem },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PermissionDenial::kindFor(QString::fromUtf8(c.path), home), c.expected) << c.path;
}

TEST(PermissionDenialTest, AddsNoDataVolumeVariantsForAHomeOutsideUsers)
{
    // The plain path still counts as the user's Music, while the same path behind
    // /System/Volumes/Data matches neither the home nor a system rule and ends as unknown.
    const QString home = QStringLiteral("/var/home/x");
    EXPECT_EQ(PermissionDenial::kindFor(QStringLiteral("/var/home/x/Music/a"), home),
        PermissionDenialKind::actionable);
    EXPECT_EQ(
        PermissionDenial::kindFor(QStringLiteral("/System/Volumes/Data/var/home/x/Music"), home),
        PermissionDenialKind::unknown);
}
