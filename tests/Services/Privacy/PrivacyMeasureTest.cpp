#include "Services/Privacy/PrivacyMeasure.h"

#include "PrivacyFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using PrivacyMeasure::SizeResult;

using PrivacyMeasureTest = PrivacyFixture;

TEST_F(PrivacyMeasureTest, CountsLogicalSizesAsTheFileManagerShowsThem)
{
    const QString outside = mac.fileOfSize(QStringLiteral("/elsewhere/big.bin"), 900'000);
    const QString folder = mac.folder(QStringLiteral("Library/Caches/com.example"));
    mac.fileOfSize(QStringLiteral("Library/Caches/com.example/a/b/c.db"), 1000);
    mac.fileOfSize(QStringLiteral("Library/Caches/com.example/.hidden"), 20);
    // A package is one document: what is inside is not counted.
    mac.fileOfSize(QStringLiteral("Library/Caches/com.example/Helper.app/Contents/MacOS/x"), 5000);
    // A link counts as itself (the length of what it names), never what it leads to.
    const QString link = mac.symlink(QStringLiteral("Library/Caches/com.example/big"), outside);
    const QByteArray odd = QFile::encodeName(folder) + "/caf\xe9.bin";
    ASSERT_TRUE(writeRaw(odd, 300));
    const QString sparse = mac.file(QStringLiteral("Library/Caches/sparse.bin"));
    ASSERT_TRUE(QFile::resize(sparse, 10'000'000));
    const qint64 linkSize = outside.toUtf8().size();

    struct Case {
        QString path;
        SizeResult expected;
    };
    const Case cases[] = {
        { folder, { 1000 + 20 + 300 + linkSize, false } },
        { link, { linkSize, false } },
        { sparse, { 10'000'000, false } },
        { mac.inHome(QStringLiteral("Library/Caches/none")), { 0, false } },
        { mac.symlink(QStringLiteral("Library/Caches/dangling"), QStringLiteral("/no/such")),
            { 0, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(PrivacyMeasure::sizeOf(QFile::encodeName(c.path)), c.expected);
    }
    EXPECT_TRUE(PrivacyMeasure::exists(QFile::encodeName(link)));
    EXPECT_FALSE(PrivacyMeasure::exists(QFile::encodeName(cases[4].path)));
    // The temporary folder's own removal goes by text and cannot name it.
    ::unlink(odd.constData());
}
