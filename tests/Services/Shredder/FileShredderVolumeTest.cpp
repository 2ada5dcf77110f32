/*
 * Checks that a volume mounted somewhere inside a chosen folder is neither measured nor emptied
 * when that folder is shredded. The mount is made in a forked child, which works on the same real
 * files as the parent but sees the extra volume alone. Assertions in the child would not reach the
 * parent, so the child writes a line with an actual and an expected figure for each check. The
 * parent then splits that report and compares the figures, or skips the test when the child could
 * not mount anything.
 */
#include "Services/Shredder/FileShredder.h"

#include "Services/Core/AppLogger.h"
#include "support/FakeVolumes.h"
#include "support/ForkedChild.h"
#include "support/Sanitizers.h"

#include "ShredFixture.h"

#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>

namespace
{

// A real volume below the chosen folder: a tmpfs mounted in a mount namespace of the test's
// own child, so nothing outside the child ever sees it. Needs root.
class FileShredderVolumeTest : public ShredFixture
{
protected:
    // Runs body in a child with the tmpfs mounted at `mountPoint`; "skip: why" where the
    // namespace or the mount cannot be had.
    std::optional<QByteArray> withVolume(
        const QByteArray& mountPoint, const std::function<QByteArray()>& body)
    {
        return ForkedChild::run([] { return true; },
            [&]() -> QByteArray {
                // The namespace has to be the child's own before anything is mounted. Each failure
                // returns at once, while errno still belongs to the call that failed.
                if (::unshare(CLONE_NEWNS) != 0)
                    return QByteArray("skip: unshare -m: ") + std::strerror(errno);
                // A new namespace may still share mount events with the one it was copied from.
                // Making every mount private, recursively from the root, keeps the tmpfs from
                // appearing outside.
                if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                    return QByteArray("skip: private mounts: ") + std::strerror(errno);
                // The mount point must already exist. Eight megabytes leave ample room for the
                // 300000-byte photo.
                if (::mount("zorbelin-test", mountPoint.constData(), "tmpfs", 0, "size=8m") != 0)
                    return QByteArray("skip: tmpfs: ") + std::strerror(errno);
                return body();
            });
    }
};

// A check that holds gives a line such as "shredded 0 0", and a bool is written as 1 or 0. The
// name must contain no space, because the parent expects exactly three fields.
QByteArray line(const char* name, qint64 actual, qint64 expected)
{
    return QByteArray(name) + ' ' + QByteArray::number(actual) + ' ' + QByteArray::number(expected)
        + '\n';
}

TEST_F(FileShredderVolumeTest, AVolumeMountedBelowIsNeitherCountedNorRemoved)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    // Checked before the fork, so an ordinary user gets a clear skip instead of a failed unshare.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a volume in a mount namespace of its own needs root";
    file("chosen/own.bin", 20000);
    file("chosen/inner/more.bin", 9000);
    folder("chosen/inner/stick");
    file("beside/keep.bin", 100);
    // Taken before the mount and without the photo: this is both what measuring must find and what
    // the run must free.
    const qint64 own = allocated("chosen/own.bin") + allocated("chosen/inner/more.bin");

    const auto output = withVolume(at("chosen/inner/stick"), [&]() -> QByteArray {
        // Written after the mount, so it lands on the tmpfs and not in the folder underneath.
        file("chosen/inner/stick/photo.jpg", 300000);
        QByteArray report;
        {
            // The real mount table is used for this block only. The folder holding the volume, the
            // folder above that and the mount point itself must all be refused, while the
            // neighbour "beside" shows that a folder without a volume is still allowed.
            const Platform::ScopedSeam<Platform::Volumes> real(
                std::make_shared<Platform::LinuxVolumes>());
            const QString wholeVolume = QStringLiteral("Nie można zniszczyć całego wolumenu");
            report += line("chosen-refused",
                FileShredder::isSafeToShred(at("chosen")).reason == wholeVolume, 1);
            report += line("inner-refused",
                FileShredder::isSafeToShred(at("chosen/inner")).reason == wholeVolume, 1);
            report += line("stick-refused",
                FileShredder::isSafeToShred(at("chosen/inner/stick")).reason == wholeVolume, 1);
            report += line("beside-allowed", FileShredder::isSafeToShred(at("beside")).ok, 1);
        }
        const ShredItemPtr item = FileShredder::makeItem(at("chosen"));
        // This text lacks the "skip: " prefix, so the parent fails on the number of lines and
        // prints it.
        if (!item)
            return "no item";
        report += line("measured", item->size(), own);
        report += line("holds-volume", item->holdsOtherVolume(), 1);
        // Where the mount table does not show it, the run still stops at the volume.
        const Platform::ScopedSeam<Platform::Volumes> unlisted(std::make_shared<FakeVolumes>());
        TemporaryFolder logs;
        AppLogger logger(logs.path());
        FileShredder::RunOptions options;
        options.logger = &logger;
        // The item is passed to shred directly, without asking isSafeToShred, which is how the run
        // gets as far as the volume.
        const FileShredder::Result result = FileShredder::shred({ item->target() }, {}, options);
        // The chosen folder cannot go while it holds the mount point, so it does not count as
        // shredded, although the bytes of its own two files do count as freed.
        report += line("shredded", result.shredded, 0);
        report += line("freed", result.bytesFreed, own);
        // Asked before the unmount, which would take the photo away together with the tmpfs.
        report += line("photo-kept", exists("chosen/inner/stick/photo.jpg"), 1);
        report += line("own-gone", exists("chosen/own.bin"), 0);
        report += line("more-gone", exists("chosen/inner/more.bin"), 0);
        ::umount(at("chosen/inner/stick").constData());
        return report;
    });
    ASSERT_TRUE(output);
    // The first six characters are the prefix; the rest is the reason given by the child.
    if (output->startsWith("skip: "))
        GTEST_SKIP() << output->mid(6).toStdString();
    const QList<QByteArray> lines = output->trimmed().split('\n');
    // One line for each call of line() in the child, so a check added there changes this number.
    // Without it, a report cut short could pass.
    ASSERT_EQ(lines.size(), 11) << output->toStdString();
    for (const QByteArray& entry : lines) {
        const QList<QByteArray> fields = entry.split(' ');
        ASSERT_EQ(fields.size(), 3) << entry.toStdString();
        // The fields are compared as text, which is enough because both were written by
        // QByteArray::number.
        EXPECT_EQ(fields[1], fields[2]) << fields[0].toStdString();
    }
    EXPECT_TRUE(exists("beside/keep.bin"));
}

} // namespace
