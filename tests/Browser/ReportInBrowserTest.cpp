#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Models/FileTree.h"
#include "Services/DiskTree/HTMLExporter.h"
#include "support/Screenshots.h"
#include "support/TemporaryFolder.h"

#include <QFile>
#include <QImage>
#include <QLocale>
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
        // Named after the test: the browser tests run side by side, and a picture they all
        // shared was removed or overwritten by one while another was about to read it.
        const QString picture = Screenshots::folder() + QStringLiteral("/browser-report-")
            + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
            + QStringLiteral(".png");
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

    // The program's own figures: Polish, as it sets its locale at start.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { QLocale::setDefault(previousLocale); }

    // The report of `root` saved in the folder, with `extra` script run after the page's.
    QString saved(const std::shared_ptr<FileNode>& root, const QString& extra = {})
    {
        const QString page = folder.filePath(QStringLiteral("raport.html"));
        QString html = HTMLExporter::exportReport({ root, root->path(), QStringList {} });
        if (!extra.isEmpty())
            html.replace(QStringLiteral("</body>"),
                QStringLiteral("<script>") + extra + QStringLiteral("</script>\n</body>"));
        QFile out(page);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(html.toUtf8());
        return page;
    }

    TemporaryFolder folder;
    TemporaryFolder profile;
    QLocale previousLocale;
};

} // namespace

TEST_F(ReportInBrowserTest, ABigDeepTreeWithHostileNamesShowsItsTopLevelsAsTextWithoutErrors)
{
    ReportTree tree;
    ASSERT_GE(tree.entries(), 100'000);
    const Run run = open(saved(tree.root));
    ASSERT_FALSE(run.dom.isEmpty());

    // The page's script ran to its end and nothing it shows was taken for markup.
    static const QRegularExpression scriptError(
        QStringLiteral("CONSOLE.*(Uncaught|Error)"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(scriptError.match(run.log).hasMatch()) << run.log.toStdString();
    EXPECT_TRUE(run.dom.contains(
        QStringLiteral("<title>Raport drzewa katalogów — Raport &amp; &lt;b&gt;gruby</title>")));
    EXPECT_FALSE(run.dom.contains(QStringLiteral("<img src=\"x\"")));
    EXPECT_FALSE(run.dom.contains(QStringLiteral("<b>gruby")));

    // The root's listing: folders largest first with their sizes and file counts, then files,
    // sized and counted as the head and the program write them. Bytes that are not UTF-8 are
    // shown by their values, as a file manager shows them.
    const QString escaped = QStringLiteral("\\xFF\\xFE-zepsute.bin");
    const QList<QStringList> expected {
        { "📁 wiele", "9,9 MB", "99\u00a0000", "—", "Folder" },
        { "📁 Zdjęcia", "1,6 MB", "3", "—", "Folder" },
        { "📁 głęboko", "4 KB", "1", "—", "Folder" },
        { "📁 " + QString::fromUtf8(markupName), "2 KB", "1", "—", "Folder" },
        { "📁 " + QString::fromUtf8(scriptName), "1 KB", "1", "—", "Folder" },
        { "📄 " + QString::fromUtf8(quotedName), "1 KB", "—", "—", "Plik" },
        { "📄 " + escaped, "10 bajtów", "—", "—", "Plik" },
    };
    for (const qint64 bytes : { qint64(9'900'000), qint64(1'572'864), qint64(10) })
        EXPECT_TRUE(
            QStringList({ "9,9 MB", "1,6 MB", "10 bajtów" }).contains(OV3::Format::fileSize(bytes)))
            << "the program writes " << OV3::Format::fileSize(bytes).toStdString();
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
    EXPECT_EQ(folders[1].size, QStringLiteral("9,9 MB"));
    EXPECT_EQ(folders[2].name, QStringLiteral("m0"));
    EXPECT_EQ(folders[2].size, QStringLiteral("110 KB"));
    // The scanned folder is one of them, as the space map counts the folders it listed.
    EXPECT_TRUE(decoded(run.dom).contains(
        QStringLiteral("Foldery <b>%1</b>").arg(OV3::Format::count(tree.root->folderCount() + 1))));
    EXPECT_TRUE(decoded(run.dom).contains(QStringLiteral("Pliki <b>99\u00a0008</b>")))
        << "the head counts as the program does";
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

// What the search tells, as the page's own script writes it once a query was typed.
TEST_F(ReportInBrowserTest, TheSearchCountsAndQuotesInPolish)
{
    const std::shared_ptr<FileNode> root = FileTree::create(QByteArray("/Users/tester/Dom"));
    FileTree::ensureChildrenList(root.get());
    FileNode* photos = root->tree().addChild(root.get(), "Zdjęcia", true);
    for (int i = 0; i < 3; ++i)
        FileTree::addSize(
            root->tree().addChild(photos, "zdjęcie " + QByteArray::number(i) + ".jpg", false),
            2'500'000);
    const struct {
        const char* query;
        const char* shown;
    } cases[] = {
        { "zdjęcie", "<div class=\"sr-count\">3 wyniki</div>" },
        { "zdjęcie 1", "<div class=\"sr-count\">1 wynik</div>" },
        { "nic", "<div class=\"sr-empty\">Brak wyników dla „nic\"</div>" },
    };
    for (const auto& c : cases) {
        const Run run = open(saved(root,
            QStringLiteral("searchTree(%1);")
                .arg(HTMLExporter::jsonString(QString::fromUtf8(c.query)))));
        EXPECT_TRUE(run.dom.contains(QString::fromUtf8(c.shown))) << c.query;
    }
    // The folder's size in the program's scale, with its comma.
    const Run run = open(saved(root));
    EXPECT_EQ(
        listingRows(run.dom).value(0), (QStringList { "📁 Zdjęcia", "7,5 MB", "3", "—", "Folder" }));
}

// A search names, under each hit, the folders above it down from the report's root, for a
// hit at the bottom of a chain thousands of levels deep as for one near the top.
TEST_F(ReportInBrowserTest, ASearchShowsEachHitUnderTheFoldersAboveIt)
{
    ReportTree tree;
    const QString page = folder.filePath(QStringLiteral("szukaj.html"));
    {
        QFile out(page);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            HTMLExporter::exportReport({ tree.root, tree.root->path(), QStringList {} }).toUtf8());
        // As if the user had typed it in the search field.
        out.write("<script>searchTree('dno.bin');</script>");
    }
    const Run run = open(page);
    ASSERT_FALSE(run.dom.isEmpty());
    static const QRegularExpression sub(QStringLiteral("<div class=\"sr-sub\">(.*?)</div>"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList shown;
    for (const auto& match : sub.globalMatch(run.dom))
        shown << textOf(match.captured(1));
    QStringList chain { tree.root->name(), QStringLiteral("głęboko") };
    for (int level = 0; level < chainDepth; ++level)
        chain << QStringLiteral("p%1").arg(level);
    EXPECT_EQ(shown, QStringList { chain.join(QStringLiteral(" / ")) });
}
