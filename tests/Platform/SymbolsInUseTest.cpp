#include "Platform/Symbols.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace
{

// Dotted lower-case literals in the application's sources are symbol names, apart from the
// few other kinds of dotted names the code writes: bundle identifiers and launchd labels
// (reverse domains), host names, settings keys, version numbers and file names.
bool looksLikeSymbolName(const QString& literal)
{
    static const QRegularExpression otherKinds(
        QStringLiteral(R"(^(com|pl|org|net|io|us|ru|at|homebrew|orvelune)\.|^\d|)"
                       R"(\.(png|html|plist|json|js|txt|db|app|log|sqlite|ini|svg)$|)"
                       R"(\.(com|org|net|io|google)$)"));
    return literal.contains(QLatin1Char('.')) && !otherKinds.match(literal).hasMatch();
}

// Symbol-shaped literal -> the first place it is written.
std::map<QString, QString> dottedLiteralsIn(const QString& root)
{
    static const QRegularExpression literal(
        QStringLiteral(R"re("([a-z][a-z0-9]*(?:\.[a-z0-9]+)+)")re"));
    std::map<QString, QString> found;
    QDirIterator files(root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            for (const auto& match : literal.globalMatch(line)) {
                const QString name = match.captured(1);
                if (looksLikeSymbolName(name))
                    found.try_emplace(name, QStringLiteral("%1:%2").arg(path).arg(lineNumber));
            }
        }
    }
    return found;
}

TEST(SymbolsInUse, EveryDottedSymbolNameInTheSourcesHasAGlyph)
{
    const QString sources = QDir(testFixture(QStringLiteral("../../Zorbelin"))).absolutePath();
    const auto found = dottedLiteralsIn(sources);
    // The scan must really have read the sources: a few names every build draws.
    ASSERT_TRUE(found.count(QStringLiteral("trash.fill"))) << sources.toStdString();
    ASSERT_TRUE(found.count(QStringLiteral("externaldrive.fill.badge.timemachine")));
    for (const auto& [name, where] : found)
        EXPECT_TRUE(Platform::Symbols::resolves(name))
            << name.toStdString() << " at " << where.toStdString();
}

TEST(SymbolsInUse, OtherDottedNamesAreNotTakenForSymbols)
{
    const struct {
        const char* literal;
        bool symbol;
    } cases[] = {
        { "folder.badge.minus", true },
        { "arrow.triangle.2.circlepath.circle", true },
        { "com.apple.dock.saved", false },
        { "pl.orvelune.zorbelin", false },
        { "homebrew.mxcl.nginx", false },
        { "at.obdev.littlesnitch.agent", false },
        { "orvelune.lastScanPath", false },
        { "2.1.9", false },
        { "logo.png", false },
        { "help.html", false },
        { "time.apple.com", false },
        { "dns.quad9.net", false },
        { "dns.google", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeSymbolName(QString::fromLatin1(c.literal)), c.symbol) << c.literal;
}

} // namespace
