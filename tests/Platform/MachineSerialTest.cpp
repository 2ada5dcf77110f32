/*
 * Checks how the Linux serial reader turns a file's text into an optional serial, with one path
 * per case in a temporary folder.
 */
#include "Platform/MachineSerial.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LinuxMachineSerial, ReadsTheTrimmedSerialAndTreatsBlankOrMissingAsNone)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::optional<QByteArray> contents; // none: no file at all
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { "sysfs value", QByteArray("C02XK1ZZMD6R\n"), QStringLiteral("C02XK1ZZMD6R") },
        { "padded", QByteArray("  PF3ABC12 \n"), QStringLiteral("PF3ABC12") },
        { "blank", QByteArray(" \n"), std::nullopt },
        { "empty", QByteArray(), std::nullopt },
        { "missing", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The missing case skips the write, so its path names nothing, while the empty case still
        // leaves a file of zero bytes; both must give no serial.
        if (c.contents) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.contents);
        }
        EXPECT_EQ(Platform::LinuxMachineSerial(path).serialNumber(), c.expected);
    }
}
