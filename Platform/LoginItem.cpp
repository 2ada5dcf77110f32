/*
 * Makes a program start at login by writing a desktop entry into the autostart folder, and reads
 * that entry back to tell whether it is in force. registerItem() encodes the command with
 * execArgument(); status() decodes it in two stages, unescapeString() within readEntry() and then
 * execArguments(), so a change to one direction needs its match in the other. No registration
 * state is kept in the object: the file is the record, and status() reads it afresh.
 */
#include "Platform/LoginItem.h"

#include "Platform/OwnFile.h"

#include "Platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Platform
{

namespace
{

// Characters that make an Exec argument need quotes.
const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// The string-value escapes of a desktop entry.
QString unescapeString(const QString& value)
{
    // One pass from left to right, so a character already produced cannot start another escape:
    // two backslashes and an n become one backslash and an n, not a line break.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        // This also turns a doubled backslash into one; an unknown escape just loses its
        // backslash.
        default:
            out += next;
        }
    }
    return out;
}

// exec stays unset when the key is missing, as opposed to present but empty; status() reports not
// registered for both.
struct Entry {
    std::optional<QString> exec;
    bool hidden = false;
};

std::optional<Entry> readEntry(const QString& path)
{
    constexpr qint64 largestEntry = 1024 * 1024;
    const std::optional<QByteArray> bytes = FileSystem::readRegularFile(path, largestEntry);
    if (!bytes)
        return std::nullopt;
    Entry entry;
    // Other groups, such as those for desktop actions, can have an Exec of their own, which must
    // not replace the main one.
    bool inMainGroup = false;
    for (const QByteArray& raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The first equals sign splits the line, so "Exec=app --x=1" keeps "app --x=1" as its
        // value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec"))
            entry.exec = unescapeString(value);
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
    }
    return entry;
}

} // namespace

LinuxLoginItem::LinuxLoginItem(Sources sources)
    : sources_(std::move(sources))
{
}

QString LinuxLoginItem::entryPath() const
{
    // An explicit folder wins over the environment, and a variable set to nothing counts as unset.
    QString home = sources_.configHome;
    if (home.isEmpty())
        home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/autostart/") + sources_.bundleIdentifier
        + QStringLiteral(".desktop");
}

QString LinuxLoginItem::program() const
{
    return sources_.program.isEmpty() ? QCoreApplication::applicationFilePath() : sources_.program;
}

// An entry whose command starts another program, or this one's copy at a different place, does not
// count as ours; the arguments after the program are not compared.
LoginItem::Status LinuxLoginItem::status() const
{
    const auto entry = readEntry(entryPath());
    if (!entry || !entry->exec || entry->hidden)
        return Status::notRegistered;
    const auto arguments = execArguments(*entry->exec);
    if (!arguments || arguments->isEmpty())
        return Status::notRegistered;
    // Canonical paths let a link to the program match it. The path is empty when the file does not
    // exist, so without the check for that two missing programs would compare equal.
    const QString ours = QFileInfo(program()).canonicalFilePath();
    return !ours.isEmpty() && QFileInfo(arguments->first()).canonicalFilePath() == ours
        ? Status::enabled
        : Status::notRegistered;
}

std::optional<QString> LinuxLoginItem::registerItem()
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Nie można utworzyć folderu ") + QFileInfo(path).absolutePath();
    QStringList exec { execArgument(program()) };
    for (const QString& argument : sources_.arguments)
        exec << execArgument(argument);
    const QString name = QCoreApplication::applicationName().isEmpty()
        ? sources_.bundleIdentifier
        : QCoreApplication::applicationName();
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name
        + QStringLiteral("\nExec=") + exec.join(QLatin1Char(' '))
        + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    // Anyone who can write the autostart folder can place a link at the name: it is
    // refused, and its target left alone.
    return FileSystem::writeOwnFile(path, text.toUtf8());
}

std::optional<QString> LinuxLoginItem::unregisterItem()
{
    QFile file(entryPath());
    // An entry that is already gone counts as success, so unregistering twice is harmless.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

QString LinuxLoginItem::execArgument(const QString& argument)
{
    QString quoted = argument;
    // A percent sign starts a field code in Exec, so a literal one is doubled, quoted or not.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument needs quotes as well, or it would vanish between the spaces when the
    // command is joined.
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(
            argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    if (needsQuotes) {
        QString inside;
        for (QChar c : quoted) {
            // These four keep a special meaning inside double quotes, so each gets a backslash
            // there.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                || c == QLatin1Char('\\'))
                inside += QLatin1Char('\\');
            inside += c;
        }
        quoted = QLatin1Char('"') + inside + QLatin1Char('"');
    }
    // The Exec key is a string value, whose own escapes come on top of the quoting.
    QString escaped;
    // The argument a\b is quoted as "a\\b" by the step above and leaves here with four
    // backslashes; on reading, unescapeString() brings them back to two and execArguments() to
    // one.
    for (QChar c : quoted) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return escaped;
}

// Expects a value that unescapeString() has already treated. "/opt/my app" in quotes, then --x
// 50%%, gives three arguments: /opt/my app, --x and 50%.
std::optional<QStringList> LinuxLoginItem::execArguments(const QString& value)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument, which is kept, from a run of spaces, which adds none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            // The next character is taken literally, so an escaped quote does not close the
            // argument. Outside quotes a backslash is an ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < value.size()) {
                current += value[++i];
            } else if (c == QLatin1Char('%') && i + 1 < value.size()
                && value[i + 1] == QLatin1Char('%')) {
                current += value[++i];
            } else if (c == QLatin1Char('"')) {
                // Closing the quote does not end the argument: text right after it is joined on
                // until a space comes.
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('%') && i + 1 < value.size() && value[i + 1] == QLatin1Char('%'))
            current += value[++i];
        else
            current += c;
    }
    // A quote left open makes the whole command unreadable, which status() reports as not
    // registered.
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

template <> std::shared_ptr<LoginItem> Seam<LoginItem>::makeDefault()
{
    // The empty sources leave the folder and the program to the fallbacks in entryPath() and
    // program(). The argument goes into the written command, so it is passed at a login start.
    return std::make_shared<LinuxLoginItem>(LinuxLoginItem::Sources { {}, {},
        QStringLiteral(ZORBELIN_BUNDLE_IDENTIFIER), { LinuxLoginItem::quietStartArgument } });
}

} // namespace Platform
