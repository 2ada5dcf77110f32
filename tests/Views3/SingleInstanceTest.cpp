#include "Views3/SingleInstance.h"

#include "support/UnwrittenFifo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// A FIFO at the lock's name in the runtime folder: read as a lock, it held the start for
// ever. It is passed over, and the program runs as where no lock can be held.
TEST(SingleInstance, AFifoAtTheLocksNameIsPassedOverAndTheProgramRuns)
{
    QTemporaryDir runtime;
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        UnwrittenFifo fifo(runtime.filePath(QStringLiteral("pl.orvelune.zorbelin.lock")));
        ASSERT_TRUE(fifo.made());
        SingleInstance instance([] {});
        EXPECT_TRUE(instance.claim());
        EXPECT_FALSE(fifo.wasWaitedOn());
    }
    if (before.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", before);
}

} // namespace
