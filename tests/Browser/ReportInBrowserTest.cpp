#include "Models/FileTree.h"
#include "Services/DiskTree/HTMLExporter.h"
#include "support/Screenshots.h"
#include "support/TemporaryFolder.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

// Names a page must show as they are: markup, script endings, quotes, a line break, bytes
// that are not UTF-8. Any of the first two obeyed would change the page's title.
const QByteArray markupName = "<img src=x onerror=\"document.title='obeyed'\">";
const QByteArray scriptName = "</script><script>document.title='obeyed'</script>";
const QByteArray quotedName = "\"cudzysłów\" & 'apostrof' \\ ukośnik\nnowa linia";
const QByteArray brokenName = "\xff\xfe-zepsute.bin";
constexpr int chainDepth = 5000;
constexpr int manyFolders = 90;
constexpr int filesPerFolder = 1100;

// The tree of a scan, largest first in every folder as the walker leaves it.
class ReportTree
{
public:
    ReportTree()
        : root(FileTree::create(QByteArray("/Users/tester/Raport & <b>gruby")))
    {
        FileTree::ensureChildrenList(root.get());
        FileNode* many = folder(root.get(), "wiele");
        for (int f = 0; f < manyFolders; ++f) {
            FileNode* inner = folder(many, "m" + QByteArray::number(f));
            for (int i = 0; i < filesPerFolder; ++i)
                file(inner, "plik-" + QByteArray::number(i) + ".txt", 100);
        }
        FileNode* photos = folder(root.get(), "Zdjęcia");
        for (int i = 0; i < 3; ++i)
            file(photos, "zdjęcie " + QByteArray::number(i) + ".jpg", 512 * 1024);
        FileNode* deep = folder(root.get(), "głęboko");
        for (int level = 0; level < chainDepth; ++level)
            deep = folder(deep, "p" + QByteArray::number(level));
        file(deep, "dno.bin", 4096);
        file(folder(root.get(), markupName), "a", 2048);
        file(folder(root.get(), scriptName), "b", 1024);
        file(root.get(), quotedName, 1000);
        file(root.get(), brokenName, 10);
        sortAll(root.get());
    }

    int entries() const { return entries_; }

    std::shared_ptr<FileNode> root;

private:
    FileNode* folder(FileNode* parent, const QByteArray& name)
    {
        ++entries_;
        return root->tree().addChild(parent, name, true);
    }

    void file(FileNode* parent, const QByteArray& name, qint64 size)
    {
        ++entries_;
        FileTree::addSize(root->tree().addChild(parent, name, false), size);
    }

    static void sortAll(FileNode* top)
    {
        std::vector<FileNode*> folders { top };
        while (!folders.empty()) {
            FileNode* next = folders.back();
            folders.pop_back();
            FileTree::sortChildren(next);
            for (FileNode* child : next->children()) {
                if (child->isDirectory())
                    folders.push_back(child);
            }
        }
    }

    int entries_ = 0;
};

QString decoded(QString html)
{
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral("\u00a0"));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html;
}

// The text of an element as the page shows it: its markup dropped, its entities read.
QString textOf(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return decoded(QString(html).remove(tag));
}

// The cells of every row of the listing's table body, as text.
QList<QStringList> listingRows(const QString& dom)
{
    const qsizetype start = dom.indexOf(QStringLiteral("<tbody id=\"fl\">"));
    const qsizetype end = dom.indexOf(QStringLiteral("</tbody>"), start);
    if (start < 0 || end < 0)
        return {};
    const QString body = dom.mid(start, end - start);
    static const QRegularExpression row(
        QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(
        QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::DotMatchesEverythingOption);
    QList<QStringList> rows;
    for (const auto& r : row.globalMatch(body)) {
        QStringList cells;
        for (const auto& c : cell.globalMatch(r.captured(1)))
            cells << textOf(c.captured(1)).trimmed();
        rows << cells;
    }
    return rows;
}

struct TreeRow {
    QString name;
    QString size;
};

// The folder tree's rows in page order, with their size badges.
QList<TreeRow> treeRows(const QString& dom)
{
    static const QRegularExpression row(
        QStringLiteral(
            "<span class=\"t-name\">(.*?)</span>(?:<span class=\"t-count\">(.*?)</span>)?"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<TreeRow> rows;
    for (const auto& r : row.globalMatch(dom))
        rows << TreeRow { textOf(r.captured(1)), textOf(r.captured(2)) };
    return rows;
}

class ReportInBrowserTest : public ::testing::Test
{
protected:
    struct Run {
        QString dom;
        QString log;
        QImage picture;
    };

    // One run of the browser over the page: its document after the page's script ran, what
    // it logged, and a picture at the usual window size.
    Run open(const QString& page)
    {
        Run run;
        const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (browser.isEmpty()) {
            ADD_FAILURE() << "chromium is not installed (scripts/setup installs it)";
            return run;
        }
        const QString picture = Screenshots::folder() + QStringLiteral("/browser-report.png");
        QFile::remove(picture);
        QStringList arguments { QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--user-data-dir=") + profile.path(),
            QStringLiteral("--enable-logging=stderr"), QStringLiteral("--v=0"),
            QStringLiteral("--window-size=1360,850"), QStringLiteral("--screenshot=") + picture,
            QStringLiteral("--dump-dom"), QUrl::fromLocalFile(page).toString() };
        // The browser's sandbox refuses to start for the superuser, as on CI.
        if (::geteuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox"));
        QProcess process;
        process.start(browser, arguments);
        if (!process.waitForFinished(120'000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the browser did not finish with the page";
            return run;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        run.dom = QString::fromUtf8(process.readAllStandardOutput());
        run.log = QString::fromUtf8(process.readAllStandardError());
        run.picture = QImage(picture);
        return run;
    }

    TemporaryFolder folder;
    TemporaryFolder profile;
};

} // namespace

TEST_F(ReportInBrowserTest, ABigDeepTreeWithHostileNamesShowsItsTopLevelsAsTextWithoutErrors)
{
    ReportTree tree;
    ASSERT_GE(tree.entries(), 100'000);
    const QString page = folder.filePath(QStringLiteral("raport.html"));
    {
        QFile out(page);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            HTMLExporter::exportReport({ tree.root, tree.root->path(), QStringList {} }).toUtf8());
    }
    const Run run = open(page);
    ASSERT_FALSE(run.dom.isEmpty());

    // The page's script ran to its end and nothing it shows was taken for markup.
    static const QRegularExpression scriptError(
        QStringLiteral("CONSOLE.*(Uncaught|Error)"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(scriptError.match(run.log).hasMatch()) << run.log.toStdString();
    EXPECT_TRUE(run.dom.contains(
        QStringLiteral("<title>Raport drzewa katalogów — Raport &amp; &lt;b&gt;gruby</title>")));
    EXPECT_FALSE(run.dom.contains(QStringLiteral("<img src=\"x\"")));
    EXPECT_FALSE(run.dom.contains(QStringLiteral("<b>gruby")));

    // The root's listing: folders largest first with their sizes and file counts, then files.
    // Bytes that are not UTF-8 are shown by their values, as a file manager shows them.
    const QString escaped = QStringLiteral("\\xFF\\xFE-zepsute.bin");
    const QList<QStringList> expected {
        { "📁 wiele", "9.4 MB", "99000", "—", "Folder" },
        { "📁 Zdjęcia", "1.5 MB", "3", "—", "Folder" },
        { "📁 głęboko", "4 KB", "1", "—", "Folder" },
        { "📁 " + QString::fromUtf8(markupName), "2 KB", "1", "—", "Folder" },
        { "📁 " + QString::fromUtf8(scriptName), "1 KB", "1", "—", "Folder" },
        { "📄 " + QString::fromUtf8(quotedName), "1000 B", "—", "—", "Plik" },
        { "📄 " + escaped, "10 B", "—", "—", "Plik" },
    };
    const QList<QStringList> rows = listingRows(run.dom);
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << i;

    // Every folder has its row in the tree, the chain down to its last level included, with
    // the sizes of the second level too.
    const QList<TreeRow> folders = treeRows(run.dom);
    ASSERT_EQ(folders.size(), 1 + 5 + manyFolders + chainDepth);
    EXPECT_EQ(folders[0].name, tree.root->name());
    EXPECT_EQ(folders[1].name, QStringLiteral("wiele"));
    EXPECT_EQ(folders[1].size, QStringLiteral("9.4 MB"));
    EXPECT_EQ(folders[2].name, QStringLiteral("m0"));
    EXPECT_EQ(folders[2].size, QStringLiteral("107 KB"));
    QSet<QString> names;
    for (const TreeRow& row : folders)
        names << row.name;
    EXPECT_TRUE(names.contains(QStringLiteral("p%1").arg(chainDepth - 1)));
    EXPECT_TRUE(names.contains(QString::fromUtf8(markupName)));

    // A picture of what the user sees, saved with the others; the page drew something.
    ASSERT_FALSE(run.picture.isNull());
    EXPECT_EQ(run.picture.size(), QSize(1360, 850));
    QSet<QRgb> colours;
    for (int y = 0; y < run.picture.height(); y += 7)
        for (int x = 0; x < run.picture.width(); x += 7)
            colours << run.picture.pixel(x, y);
    EXPECT_GT(colours.size(), 20);
}
