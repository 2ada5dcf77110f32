/*
 * Checks how the Linux process table reads /proc, both from faked trees and from the real one. The
 * faked trees are built with writeFile() and statLine() in a temporary folder whose path is given
 * to the table's constructor, which allows odd names, cut lines and huge figures. processes()
 * lists the entries and process() reads one pid; memory footprints are filled in only when
 * Detail::footprint is asked for. The tests on the real /proc use this process and a child of it
 * as known entries. Threads that read footprints outlive a listing, so one test counts them by
 * name.
 */
#include "Platform/ProcessTable.h"

#include "support/ChildProcess.h"
#include "support/TemporaryFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

// Creates the parent folders first, as opening a file does not. A failed ASSERT leaves only this
// helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A stat line whose command name holds spaces and parentheses, as a program may name
// itself; <start> is field 22.
QByteArray statLine(qint32 pid, const QByteArray& name, quint64 start)
{
    // Holds fields 1 to 9: pid, name, state "S" and six numbers.
    QByteArray line = QByteArray::number(pid) + " (" + name + ") S 1 1 1 0 -1 4194560";
    // Each filler is three times its field number, so field 14 is 42 and field 15 is 45. A parser
    // that is off by one field reads a different value.
    for (int field = 10; field <= 21; ++field)
        line += ' ' + QByteArray::number(field * 3);
    return line + ' ' + QByteArray::number(start) + " 1000 200 18446744073709551615\n";
}

} // namespace

TEST(LinuxProcessTable, ReadsPidStartTimeAndProgramOfEachNumberedFolder)
{
    TemporaryFolder proc;
    const QString root = proc.path();
    // The name contains ") " itself, so the fields can be found only by counting from the last
    // parenthesis.
    writeFile(root + "/12/stat", statLine(12, "Odd) name (x", 4521));
    QFile::link("/Applications/Notes.app/Contents/MacOS/Notes", root + "/12/exe");
    // A kernel thread: no program to read.
    writeFile(root + "/2/stat", statLine(2, "kthreadd", 3));
    // Gone while listed: the folder is there, its files are not.
    QDir().mkpath(root + "/77");
    // Not processes.
    writeFile(root + "/meminfo", "MemTotal: 1 kB\n");
    QDir().mkpath(root + "/acpi");
    // A link to a process folder under a name that is no number; following it would list pid 12
    // twice.
    QFile::link(root + "/12", root + "/self");
    // Not a number, whatever it starts with.
    writeFile(root + "/12abc/stat", statLine(13, "x", 9));

    const Platform::LinuxProcessTable table(QFile::encodeName(root));
    const QList<Platform::ProcessEntry> entries = table.processes();
    ASSERT_EQ(entries.size(), 2);
    // The order of the listing is not relied on, so the two entries are told apart by pid.
    const Platform::ProcessEntry thread = entries[0].pid == 2 ? entries[0] : entries[1];
    const Platform::ProcessEntry notes = entries[0].pid == 2 ? entries[1] : entries[0];
    EXPECT_EQ(thread.pid, 2);
    EXPECT_EQ(thread.startTime, 3u);
    EXPECT_EQ(thread.executable, std::nullopt);
    EXPECT_EQ(notes.pid, 12);
    EXPECT_EQ(notes.startTime, 4521u);
    // The faked folders belong to whoever runs the test, hence this user id.
    EXPECT_EQ(notes.user, ::getuid());
    EXPECT_EQ(notes.executable, QByteArrayLiteral("/Applications/Notes.app/Contents/MacOS/Notes"));
    EXPECT_EQ(table.process(12), notes);
    EXPECT_EQ(table.process(77), std::nullopt);
}

TEST(LinuxProcessTable, AProgramReplacedOnDiskKeepsItsPathAndOneRunFromMemoryHasNone)
{
    struct Case {
        const char* link;
        std::optional<QByteArray> program;
    };
    // Linux adds " (deleted)" to the link's target once the file is gone or replaced. The ending
    // is cut off to give the path back, but in "/opt/My (deleted) tools/run" it stands in the
    // middle and belongs to the name. A memfd program never had a path on disk.
    const Case cases[] = {
        { "/usr/lib/firefox/firefox (deleted)", QByteArrayLiteral("/usr/lib/firefox/firefox") },
        { "/memfd:crashpad (deleted)", std::nullopt },
        { "/memfd:runc_cloned:/proc/self/exe (deleted)", std::nullopt },
        { "/opt/My (deleted) tools/run", QByteArrayLiteral("/opt/My (deleted) tools/run") },
    };
    TemporaryFolder proc;
    const QString root = proc.path();
    qint32 pid = 100;
    for (const Case& c : cases) {
        const QString folder = root + QLatin1Char('/') + QString::number(++pid);
        writeFile(folder + "/stat", statLine(pid, "p", 5));
        ASSERT_TRUE(QFile::link(QString::fromUtf8(c.link), folder + "/exe"));
    }
    const Platform::LinuxProcessTable table(QFile::encodeName(root));
    // Back to the start, so that the second loop meets pids 101 to 104 in the order the first one
    // gave them out.
    pid = 100;
    for (const Case& c : cases) {
        const auto entry = table.process(++pid);
        ASSERT_TRUE(entry) << c.link;
        EXPECT_EQ(entry->executable, c.program) << c.link;
    }
}

TEST(LinuxProcessTable, AStatLineCutShortGivesNoEntry)
{
    TemporaryFolder proc;
    // Pid 40 has a proper name but ends well before the start time in field 22; pid 41 has no
    // parentheses to count from. Both must be left out, not listed with a made-up start time.
    writeFile(proc.path() + "/40/stat", "40 (cut) S 1 1 1\n");
    writeFile(proc.path() + "/41/stat", "41 no parentheses S 1 2 3 4 5 6 7 8 9\n");
    const Platform::LinuxProcessTable table(QFile::encodeName(proc.path()));
    EXPECT_TRUE(table.processes().isEmpty());
}

TEST(LinuxProcessTable, ListsARealChildWithItsProgramAndStartTime)
{
    ChildProcess child("/bin/sleep", { "30" });
    ASSERT_GT(child.pid(), 0);
    const Platform::LinuxProcessTable table;
    // The kernel's exe link shows the resolved file, and /bin/sleep may be reached through links,
    // for example where /bin points to /usr/bin.
    const QByteArray program = QFile::encodeName(QFileInfo("/bin/sleep").canonicalFilePath());
    // Until the exec is done the child still runs this test's program.
    for (int tries = 0; tries < 5000 && table.process(child.pid())->executable != program; ++tries)
        ::usleep(1000);

    std::optional<Platform::ProcessEntry> listed;
    for (const Platform::ProcessEntry& entry : table.processes())
        if (entry.pid == child.pid())
            listed = entry;
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->executable, program);
    EXPECT_EQ(listed->user, ::getuid());

    // Start times are counted in clock ticks, so a parent and its child may share one; the
    // comparison below therefore allows equality.
    const std::optional<Platform::ProcessEntry> self = table.process(::getpid());
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->executable, QFile::encodeName(QFile::symLinkTarget("/proc/self/exe")));
    // Started before its child.
    EXPECT_LE(self->startTime, listed->startTime);
    EXPECT_GT(listed->startTime, 0u);
}

TEST(LinuxProcessTable, ReadsProcessorTimeAndOnRequestTheFootprint)
{
    TemporaryFolder proc;
    const QString root = proc.path();
    // User time is field 14 (42 ticks), system time field 15 (45 ticks).
    writeFile(root + "/12/stat", statLine(12, "worker", 4521));
    // Only Pss_Anon and SwapPss make up the footprint. Rss, Pss, Pss_File and Swap are there to
    // show up a reader that picks a wrong line or matches just part of a name.
    writeFile(root + "/12/smaps_rollup",
        "55d0c0000000-7ffc8a3f5000 ---p 00000000 00:00 0 [rollup]\n"
        "Rss:              123456 kB\nPss:               98765 kB\n"
        "Pss_Anon:          40000 kB\nPss_File:          58765 kB\n"
        "Swap:               3000 kB\nSwapPss:            2500 kB\n");
    // Another user's process: its memory map cannot be read.
    writeFile(root + "/13/stat", statLine(13, "other", 99));

    const Platform::LinuxProcessTable table(QFile::encodeName(root));
    const long ticks = ::sysconf(_SC_CLK_TCK);
    for (const auto& entry : table.processes(Platform::ProcessTable::Detail::footprint)) {
        if (entry.pid == 12) {
            // 42 user and 45 system ticks make 87. At 100 ticks a second each is 10,000,000 ns, so
            // 870,000,000 ns in all.
            EXPECT_EQ(entry.cpuTimeNs, quint64(87) * quint64(1'000'000'000 / ticks));
            // 42500 kB times 1024 is 43,520,000 bytes.
            EXPECT_EQ(entry.footprint, (40000 + 2500) * 1024ll);
        } else {
            // A process whose rollup cannot be read stays in the listing, just without a
            // footprint.
            EXPECT_EQ(entry.footprint, std::nullopt);
        }
    }
    // Without the request even pid 12, whose rollup is readable, has no footprint.
    for (const auto& entry : table.processes())
        EXPECT_EQ(entry.footprint, std::nullopt) << entry.pid;
}

TEST(LinuxProcessTable, TheRealTableGivesThisProcessItsTimeAndFootprint)
{
    const Platform::LinuxProcessTable table;
    std::optional<Platform::ProcessEntry> self;
    for (const auto& entry : table.processes(Platform::ProcessTable::Detail::footprint))
        if (entry.pid == ::getpid())
            self = entry;
    ASSERT_TRUE(self.has_value());
    ASSERT_TRUE(self->footprint.has_value());
    EXPECT_GT(*self->footprint, 0);
    EXPECT_EQ(self->responsible, std::nullopt);
}

TEST(LinuxProcessTable, AListingOfManyFootprintsKeepsTheListingsOrderAndEachProcesssOwnFigure)
{
    TemporaryFolder proc;
    const QString root = proc.path();
    // Each process gets its own pid as its figure in kB, so a footprint given to the wrong entry
    // is noticed.
    for (qint32 pid = 100; pid < 160; ++pid) {
        writeFile(root + QStringLiteral("/%1/stat").arg(pid), statLine(pid, "worker", 7));
        QByteArray rollup = "Rss: 9 kB\nPss_Anon:   " + QByteArray::number(pid) + " kB\n";
        // A rollup longer than one read takes, with its swap at the end.
        if (pid % 10 == 0)
            rollup += QByteArray(5000, ' ') + "\nSwapPss: 3 kB\n";
        writeFile(root + QStringLiteral("/%1/smaps_rollup").arg(pid), rollup);
    }
    const Platform::LinuxProcessTable table(QFile::encodeName(root));
    QList<qint32> listed;
    for (const auto& entry : table.processes())
        listed << entry.pid;
    ASSERT_EQ(listed.size(), 60);
    QList<qint32> withFootprints;
    for (const auto& entry : table.processes(Platform::ProcessTable::Detail::footprint)) {
        withFootprints << entry.pid;
        // Pid 101 gives 101 kB; pid 110, with the long rollup, gives 110 + 3 = 113 kB. Missing the
        // 3 would mean reading stopped after the first part.
        EXPECT_EQ(entry.footprint, (entry.pid + (entry.pid % 10 == 0 ? 3 : 0)) * 1024ll)
            << entry.pid;
    }
    // Asking for footprints must not change the order, whichever figure is ready first.
    EXPECT_EQ(withFootprints, listed);
}

// The ids of this process's threads that go by `name`.
QStringList processTableThreadsNamed(const QString& name)
{
    QStringList ids;
    for (const QString& task :
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread may end between the listing and this read; its file then fails to open and it
        // is skipped. The kernel keeps at most 15 characters of a thread name, so longer names
        // would never match.
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll().trimmed()) == name)
            ids << task;
    }
    return ids;
}

TEST(LinuxProcessTable, TheFootprintReadersStayBetweenListings)
{
    TemporaryFolder proc;
    const QString root = proc.path();
    for (qint32 pid = 100; pid < 160; ++pid) {
        writeFile(root + QStringLiteral("/%1/stat").arg(pid), statLine(pid, "worker", 7));
        writeFile(root + QStringLiteral("/%1/smaps_rollup").arg(pid), "Pss_Anon: 4 kB\n");
    }
    const Platform::LinuxProcessTable table(QFile::encodeName(root));
    ASSERT_EQ(table.processes(Platform::ProcessTable::Detail::footprint).size(), 60);
    // A monitor lists every few seconds: the threads that share the footprints wait for the
    // next listing instead of being started for each. A thread is started only when no other
    // is free, so one that finished early may have taken the others' share.
    const QString readers = QStringLiteral("footprints");
    const QStringList after = processTableThreadsNamed(readers);
    EXPECT_GE(after.size(), 1);
    EXPECT_LE(after.size(), 3) << after.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(table.processes(Platform::ProcessTable::Detail::footprint).size(), 60);
    const QStringList again = processTableThreadsNamed(readers);
    // Thread ids are compared, not just counts, because ended and restarted threads could give the
    // same number. The second listing may add a thread, so the old ids need only be among the new
    // ones.
    for (const QString& id : after)
        EXPECT_TRUE(again.contains(id)) << "thread " << id.toStdString() << " ended";
    EXPECT_LE(again.size(), 3) << again.join(QLatin1Char(' ')).toStdString();
}

// A faked /proc may hold figures no process reaches; they stop at the largest value that
// can be held instead of wrapping round to small ones.
TEST(LinuxProcessTable, FiguresNearTheLargestNumberStopThereInsteadOfWrapping)
{
    TemporaryFolder proc;
    const QString root = proc.path();
    // Written out by hand, as statLine() cannot set fields 14 and 15.
    QByteArray line = "12 (worker) S 1 1 1 0 -1 4194560";
    for (int field = 10; field <= 21; ++field) {
        const bool time = field == 14 || field == 15;
        // This number still fits in 64 unsigned bits, but the sum of two does not, and neither
        // does its conversion to nanoseconds.
        line += ' ' + (time ? QByteArray("18446744073709551000") : QByteArray::number(field));
    }
    writeFile(root + "/12/stat", line + " 4521 1000 200 18446744073709551615\n");
    // Each figure fits in a signed 64-bit number as kB, but overflows when multiplied by 1024.
    writeFile(root + "/12/smaps_rollup",
        "Pss_Anon: 9223372036854775000 kB\nSwapPss: 9223372036854775000 kB\n");

    const Platform::LinuxProcessTable table(QFile::encodeName(root));
    const auto entries = table.processes(Platform::ProcessTable::Detail::footprint);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].cpuTimeNs, std::numeric_limits<quint64>::max());
    ASSERT_TRUE(entries[0].footprint.has_value());
    // Asks only for more than half the maximum, which leaves the exact stopping value open while
    // still catching a negative or small wrapped result.
    EXPECT_GT(*entries[0].footprint, std::numeric_limits<qint64>::max() / 2);
}
