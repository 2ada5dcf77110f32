#pragma once

#include "Models/PrivacyItem.h"
#include "Platform/PrivacyGate.h"
#include "Platform/Trash.h"
#include "Services/Core/AppLogger.h"
#include "Services/Privacy/PrivacyCleaner.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeTrash.h"
#include "support/MacHomeBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

// Chrome's data folder below the home.
inline const QString chromeData = QStringLiteral("Library/Application Support/Google/Chrome");

// A fake Mac with a privacy gate and a Trash the test controls.
class PrivacyFixture : public ::testing::Test
{
protected:
    // The log settles on its folder at first use: on this program's own data folder, before
    // the fake Mac's paths (gone when the test ends) are installed.
    AppLogger& log = AppLogger::shared();
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    std::shared_ptr<FakeTrash> trash = std::make_shared<FakeTrash>();
    Platform::ScopedSeam<Platform::Trash> trashSeam { trash };

    static QByteArray raw(const QString& path) { return QFile::encodeName(path); }

    // A file of `bytes` bytes at a path given as bytes, which need not be UTF-8.
    static bool writeRaw(const QByteArray& path, qint64 bytes)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray contents(bytes, 'r');
        const bool written = ::write(fd, contents.constData(), size_t(bytes)) == bytes;
        ::close(fd);
        return written;
    }

    // The item of that name, or null.
    static PrivacyItemPtr named(const QList<PrivacyItemPtr>& items, const QString& name)
    {
        for (const PrivacyItemPtr& item : items)
            if (item->name() == name)
                return item;
        return nullptr;
    }

    // Lines the application log gained since `from` (a size of the log taken earlier).
    static QStringList logLinesSince(qint64 from)
    {
        AppLogger::shared().flush();
        QFile file(AppLogger::shared().logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(from);
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype message = line.indexOf("] [", line.indexOf("] [") + 1);
            if (message > 0)
                lines << QString::fromUtf8(line.mid(message + 2));
        }
        return lines;
    }
    static qint64 logSize()
    {
        AppLogger::shared().flush();
        return QFile(AppLogger::shared().logPath()).size();
    }
};
