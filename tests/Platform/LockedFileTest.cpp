#include "Platform/LockedFile.h"

#include "support/AsNobody.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Whether another opening of the file at `path` may take its lock: false while its maker
// holds it.
QByteArray lockFreeAt(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "missing";
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free ? "free" : "held";
}

// Made, locked and in place, as root and as a user without privileges alike: the file under
// its name is held by its maker until it is closed, and a name already taken is refused.
TEST(LockedFileTest, AFileIsHeldFromItsFirstMomentUnderItsNameAndNeverReplacesOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    AsNobody::openPathForOthers(dir.path());
    const auto make = [&dir](const QByteArray& name) {
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        Platform::Descriptor made = Platform::FileSystem::createLocked(path, 0600);
        if (!made)
            return QByteArray("not made: ") + QByteArray::number(errno);
        struct stat facts {
        };
        const bool own = ::fstat(made.get(), &facts) == 0 && S_ISREG(facts.st_mode)
            && (facts.st_mode & 07777) == 0600 && facts.st_uid == ::geteuid();
        const QByteArray whileHeld = lockFreeAt(path);
        const Platform::Descriptor again = Platform::FileSystem::createLocked(path, 0600);
        const QByteArray second = again ? "made twice" : QByteArray::number(errno);
        made.reset();
        return QByteArray(own ? "own " : "foreign ") + whileHeld + ' ' + second + ' '
            + lockFreeAt(path);
    };
    const QByteArray expected = "own held " + QByteArray::number(EEXIST) + " free";
    EXPECT_EQ(make("as-root"), expected);
    if (::getuid() == 0) {
        const auto asNobody = AsNobody::run([&make] { return make("as-nobody"); });
        ASSERT_TRUE(asNobody);
        EXPECT_EQ(*asNobody, expected);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no passing name is left beside them";
}

} // namespace
