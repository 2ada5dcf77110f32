/*
 * Pins down that ContentReader hands over the bytes of regular files alone, whether a file is
 * named by full path or relative to an open folder's descriptor. The tests fill a temporary folder
 * with a plain file and entries of other kinds, then run a table of names through the reader. A
 * refusal shows as an invalid descriptor or an empty optional, and accepted content is compared
 * byte for byte.
 */
#include "Services/Core/ContentReader.h"

#include "Services/FileWalk/FolderListing.h"
#include "support/TemporaryFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(ContentReaderTest, AnEntryOfAnOpenFolderIsOpenedOnlyWhenItIsARegularFile)
{
    TemporaryFolder dir;
    const QByteArray root = QFile::encodeName(dir.path());
    {
        QFile file(dir.filePath(QStringLiteral("plik")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("zawartość");
    }
    // The link leads to the accepted file, so a refusal can come only from the entry being a link,
    // not from what it points at.
    ASSERT_EQ(::symlink((root + "/plik").constData(), (root + "/link").constData()), 0);
    ASSERT_EQ(::mkfifo((root + "/fifo").constData(), 0644), 0);
    ASSERT_EQ(::mkdir((root + "/folder").constData(), 0755), 0);
    const Platform::Descriptor folder = FileWalk::openFolder(root, FileWalk::RootLink::refuse);
    ASSERT_TRUE(folder);

    struct Case {
        const char* name;
        bool opened;
    };
    // A FIFO that nothing writes to would hold a blocking open for ever.
    const Case cases[] = { { "plik", true }, { "link", false }, { "fifo", false },
        { "folder", false }, { "brak", false } };
    for (const Case& c : cases) {
        const Platform::Descriptor file = ContentReader::openAt(folder.get(), c.name);
        EXPECT_EQ(bool(file), c.opened) << c.name;
        EXPECT_EQ(bool(ContentReader::open(root + '/' + c.name)), c.opened) << c.name;
        if (file) {
            char buffer[64];
            // The text is 11 bytes in UTF-8 and the buffer holds 64, so readFull has to stop at
            // the end of the file and report the shorter count.
            const qint64 got = ContentReader::readFull(file.get(), buffer, 64, {});
            EXPECT_EQ(QByteArray(buffer, got), QByteArray("zawartość"));
        }
    }
}

TEST(ContentReaderTest, AWholeFileIsReadOnlyWhenItIsARegularFileWithinTheLimit)
{
    TemporaryFolder dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // Over one read's chunk, so the limit is held across reads.
    const QByteArray content(100 * 1024, 'x');
    {
        QFile file(dir.filePath(QStringLiteral("plik")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ASSERT_EQ(::symlink((root + "/plik").constData(), (root + "/link").constData()), 0);
    ASSERT_EQ(::mkfifo((root + "/fifo").constData(), 0644), 0);

    struct Case {
        const char* name;
        qint64 limit;
        bool read;
    };
    // The limit is inclusive: 102,400 bytes pass a limit of 102,400 and fail one of 102,399. The
    // link and the FIFO get the full limit, so their refusal rests on what they are, not on size.
    const Case cases[] = { { "plik", content.size(), true }, { "plik", content.size() - 1, false },
        { "plik", 1024, false }, { "link", content.size(), false },
        { "fifo", content.size(), false }, { "brak", content.size(), false } };
    for (const Case& c : cases) {
        const std::optional<QByteArray> bytes
            = ContentReader::readWhole(root + '/' + c.name, c.limit);
        EXPECT_EQ(bytes.has_value(), c.read) << c.name << ' ' << c.limit;
        if (bytes) {
            EXPECT_EQ(*bytes, content) << c.name;
        }
    }
    EXPECT_EQ(ContentReader::readWhole(root + "/plik"), content);
}

} // namespace
