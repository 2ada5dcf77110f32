/*
 * Exercises the Linux login item, an autostart desktop entry, inside a temporary config folder.
 * Tests either register through the item or write an entry by hand, then read the outcome back
 * from status() and from the file. Exec lines are parsed back with execArguments, so quoting and
 * parsing are checked as a pair. registerItem and unregisterItem hand back an optional failure
 * text, so a false result means success. The last tests put a FIFO or a link at the entry's name
 * and check that it is neither waited on nor replaced.
 */
#include "Platform/LoginItem.h"

#include "support/UnwrittenFifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using Platform::LinuxLoginItem;
using LoginStatus = Platform::LoginItem::Status;

// A failed open is only an EXPECT, so the caller goes on with an empty string and its own checks
// then fail as well.
QString readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Makes the parent folder first, because QFile creates the file but no folders. Opening with
// WriteOnly empties an earlier file, so repeated calls replace the text. The ASSERT leaves only
// this helper, not the test that called it.
void writeEntry(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

class LoginItemTest : public ::testing::Test
{
protected:
    // With the second field left empty, the entry's Exec starts with the running program's path,
    // and the third field turns up as the entry's file name; the first test checks both.
    LinuxLoginItem item(QStringList arguments = { QStringLiteral("--w-tle") }) const
    {
        return LinuxLoginItem(
            { config.path(), {}, QStringLiteral("pl.orvelune.zorbelin"), std::move(arguments) });
    }

    QTemporaryDir config;
};

TEST_F(LoginItemTest, RegisteringWritesAnAutostartEntryThatStartsThisProgramWithItsArguments)
{
    LinuxLoginItem login = item();
    EXPECT_EQ(login.entryPath(),
        config.path() + QStringLiteral("/autostart/pl.orvelune.zorbelin.desktop"));
    EXPECT_EQ(login.status(), LoginStatus::notRegistered);
    EXPECT_FALSE(login.registerItem());
    EXPECT_EQ(login.status(), LoginStatus::enabled);
    const QString text = readAll(login.entryPath());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    // The first section drops everything up to and including "\nExec=", the second cuts at the end
    // of that line: "Type=Application\nExec=/p --w-tle\nName=x" gives "/p --w-tle".
    const auto exec = LinuxLoginItem::execArguments(
        text.section(QStringLiteral("\nExec="), 1).section(QLatin1Char('\n'), 0, 0));
    ASSERT_TRUE(exec);
    EXPECT_EQ(*exec,
        (QStringList { QCoreApplication::applicationFilePath(), QStringLiteral("--w-tle") }));

    EXPECT_FALSE(login.unregisterItem());
    EXPECT_FALSE(QFile::exists(login.entryPath()));
    EXPECT_EQ(login.status(), LoginStatus::notRegistered);
    // Nothing to remove is no failure.
    EXPECT_FALSE(login.unregisterItem());
}

TEST_F(LoginItemTest, OnlyAnEntryNamingThisProgramAndNotHiddenCountsAsEnabled)
{
    const QString self = QCoreApplication::applicationFilePath();
    // The text with Exec in another group does name this program, but under [Desktop Action a], so
    // a search that ignored group headers would count it. The broken one opens a quote before the
    // path and never closes it.
    const struct {
        const char* name;
        QString text;
        LoginStatus status;
    } cases[] = {
        { "ours",
            QStringLiteral("[Desktop Entry]\nExec=") + LinuxLoginItem::execArgument(self)
                + QStringLiteral("\n"),
            LoginStatus::enabled },
        { "hidden by the desktop",
            QStringLiteral("[Desktop Entry]\nExec=") + LinuxLoginItem::execArgument(self)
                + QStringLiteral("\nHidden=true\n"),
            LoginStatus::notRegistered },
        { "another program", QStringLiteral("[Desktop Entry]\nExec=/usr/bin/true\n"),
            LoginStatus::notRegistered },
        { "Exec in another group",
            QStringLiteral("[Desktop Entry]\nName=x\n[Desktop Action a]\nExec=")
                + LinuxLoginItem::execArgument(self) + QStringLiteral("\n"),
            LoginStatus::notRegistered },
        { "broken quoting",
            QStringLiteral("[Desktop Entry]\nExec=\"") + self + QStringLiteral("\n"),
            LoginStatus::notRegistered },
        { "a program that does not exist",
            QStringLiteral("[Desktop Entry]\nExec=/nonexistent/zorbelin\n"),
            LoginStatus::notRegistered },
    };
    // All cases write to the same entry path, each text taking the place of the one before, so
    // status() has to be asked inside the loop.
    for (const auto& c : cases) {
        LinuxLoginItem login = item();
        writeEntry(login.entryPath(), c.text);
        EXPECT_EQ(login.status(), c.status) << c.name;
    }
}

TEST_F(LoginItemTest, ArgumentsWithReservedCharactersSurviveTheExecQuoting)
{
    // The empty argument has to be written as something visible: if it vanished in the join, ten
    // arguments would come back instead of eleven. A null QString equals an empty one, so the
    // final comparison holds for it.
    const QStringList hostile { QStringLiteral("/opt/Mój Program/zorbelin"), QStringLiteral("a\"b"),
        QStringLiteral("$HOME"), QStringLiteral("back\\slash"), QStringLiteral("100%"),
        QStringLiteral("a%%b"), QStringLiteral("`id`"), QStringLiteral("line\nbreak"),
        QStringLiteral("tab\there"), QString(), QStringLiteral("plain") };
    QStringList written;
    for (const QString& argument : hostile)
        written << LinuxLoginItem::execArgument(argument);
    // The file's string escapes come off first, as a desktop reads the key.
    QString value = written.join(QLatin1Char(' '));
    QString unescaped;
    // A backslash takes the next character with it: "\n" and "\t" become a line break and a tab,
    // anything else stands for itself. Stepping i past that character keeps the second backslash
    // of a pair from starting another escape, so four backslashes become two, which are left for
    // the Exec quoting.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('n') ? QChar('\n')
                : next == QLatin1Char('t')        ? QChar('\t')
                                                  : next;
        } else {
            unescaped += value[i];
        }
    }
    // A raw line break would end the Exec key in the file, so it must have been written as an
    // escape.
    EXPECT_FALSE(value.contains(QLatin1Char('\n')));
    const auto back = LinuxLoginItem::execArguments(unescaped);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, hostile);
    EXPECT_EQ(LinuxLoginItem::execArgument(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(LinuxLoginItem::execArgument(QStringLiteral("a b")), QStringLiteral("\"a b\""));
}

TEST_F(LoginItemTest, AFolderThatCannotBeMadeFailsTheRegistration)
{
    // A regular file takes the folder's name, so the folder for the entry cannot be created.
    writeEntry(
        config.path() + QStringLiteral("/autostart"), QStringLiteral("a file, not a folder"));
    LinuxLoginItem login = item();
    const auto failure = login.registerItem();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(login.status(), LoginStatus::notRegistered);
}

} // namespace

// The program's own entry starts it quietly: the window waits until the user asks for it.
TEST_F(LoginItemTest, TheProgramsOwnEntryAsksForAQuietStart)
{
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // The variable must point at the temporary folder before loginItem() is called, since the
    // entry is looked for there afterwards.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    Platform::ScopedSeam<Platform::LoginItem> fresh(nullptr);
    ASSERT_EQ(Platform::loginItem().registerItem(), std::nullopt);
    qputenv("XDG_CONFIG_HOME", before);
    const QStringList written
        = QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files);
    // The entry's name is not assumed: the folder must hold exactly one file, and that one is
    // read.
    ASSERT_EQ(written.size(), 1);
    QFile entry(config.filePath(QStringLiteral("autostart/") + written.first()));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << entry.fileName().toStdString();
    QString exec;
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Exec="))
            exec = QString::fromUtf8(line.mid(5));
    const auto arguments = LinuxLoginItem::execArguments(exec);
    ASSERT_TRUE(arguments);
    // mid(1) leaves out the program's path; what remains must be the quiet argument and nothing
    // else.
    EXPECT_EQ(arguments->mid(1), QStringList { LinuxLoginItem::quietStartArgument });
}

// A FIFO in place of the entry: opened as a file it held the settings screen for ever.
TEST_F(LoginItemTest, AFifoInPlaceOfTheEntryIsNotRegisteredAndNotWaitedFor)
{
    const LinuxLoginItem login = item();
    // The folder has to exist before the FIFO can be made in it; writeEntry, which would create
    // it, is not used here.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(login.entryPath()).absolutePath()));
    UnwrittenFifo fifo(login.entryPath());
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(login.status(), LoginStatus::notRegistered);
    EXPECT_FALSE(fifo.wasWaitedOn());
}

// Anyone who can write the autostart folder can place a link or a FIFO at the entry's name:
// turning the switch on refuses it, in Polish, and leaves it and its target as they were.
TEST_F(LoginItemTest, ALinkOrAFifoAtTheEntrysNameIsRefusedAndLeftAsItWas)
{
    LinuxLoginItem login = item();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(login.entryPath()).absolutePath()));
    const QString important = config.filePath(QStringLiteral("important.txt"));
    writeEntry(important, QStringLiteral("ważne"));
    {
        SCOPED_TRACE("a link");
        ASSERT_TRUE(QFile::link(important, login.entryPath()));
        const auto failure = login.registerItem();
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->startsWith(QStringLiteral("Nie zapisano pliku")))
            << failure->toStdString();
        // Both checks are needed: writing through the link would keep the link but change its
        // target, while renaming a new file over it would keep the target but lose the link.
        EXPECT_TRUE(QFileInfo(login.entryPath()).isSymLink());
        EXPECT_EQ(readAll(important), QStringLiteral("ważne"));
        // Frees the entry's name for the FIFO of the next block.
        ASSERT_TRUE(QFile::remove(login.entryPath()));
    }
    {
        SCOPED_TRACE("a FIFO");
        UnwrittenFifo fifo(login.entryPath());
        ASSERT_TRUE(fifo.made());
        // A true result here is a failure text, so the registration was refused.
        EXPECT_TRUE(login.registerItem());
        // Still there but not a regular file: no new entry was moved over the FIFO. The listing
        // below needs QDir::System, as a FIFO is otherwise left out.
        EXPECT_FALSE(QFileInfo(login.entryPath()).isFile());
        EXPECT_TRUE(QFileInfo::exists(login.entryPath()));
        // No temporary file is left beside the entry.
        EXPECT_EQ(
            QDir(QFileInfo(login.entryPath()).absolutePath())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList { QFileInfo(login.entryPath()).fileName() });
        EXPECT_FALSE(fifo.wasWaitedOn());
    }
}
