/*
 * Checks HTMLExporter::exportReport by building small trees in memory, exporting them and reading
 * back the JSON that the page's script carries. Tests add nodes through the fixture, then call
 * render(), which cuts the data out of the page, parses it and lets nested() turn the flat records
 * into a tree. Assertions can therefore look at the page text, the raw data, the flat records or
 * the nested form. Nodes, sizes, dates and thumbnails must be set before render(), since the page
 * is a snapshot of the tree at that call.
 */
#include "Services/DiskTree/HTMLExporter.h"
#include "Models/FileTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Each part could break the page in its own way: the quote, backslash and control characters need
// escaping inside a JSON string, the closing tag would end the script element early, and U+2028
// counts as a line break in older JavaScript strings.
const QString hostile = QStringLiteral("a\"b\\c\nd\te</script><x>&\u2028\x01");

struct Page {
    QString html;
    QString data;
    QJsonArray records;
    QJsonObject tree;
};

// Nests the flat records under their parents' "children", as the page's script does.
QJsonObject nested(const QJsonArray& records)
{
    std::vector<QJsonObject> objects;
    for (const QJsonValue& record : records)
        objects.push_back(record.toObject());
    // Walks from last to first because QJsonObject is copied by value: a record must hold all its
    // own children before it is copied into its parent. Index 0 is the root and is left out; the
    // signed index makes an empty list start at -1 and skip the loop.
    for (qsizetype i = qsizetype(objects.size()) - 1; i > 0; --i) {
        const qsizetype parent = objects[i].value(QStringLiteral("parent")).toInteger(-1);
        EXPECT_GE(parent, 0);
        EXPECT_LT(parent, i) << "a parent comes before its children";
        // EXPECT only records the failure, so this return keeps a bad index from reaching
        // objects[parent].
        if (parent < 0 || parent >= i)
            return {};
        objects[i].remove(QStringLiteral("parent"));
        QJsonArray children = objects[parent].value(QStringLiteral("children")).toArray();
        // Children arrive in reverse, so prepending restores their order in the records. The array
        // is a copy and has to be inserted back.
        children.prepend(objects[i]);
        objects[parent].insert(QStringLiteral("children"), children);
    }
    return objects.empty() ? QJsonObject() : objects.front();
}

// Scalars count 0 and each array or object adds 1, so [{"children":[]}] gives 3: the inner array
// 1, the record 2, the outer array 3.
int nestingDepth(const QJsonValue& value)
{
    int deepest = 0;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            deepest = std::max(deepest, nestingDepth(item));
        return deepest + 1;
    }
    if (value.isObject()) {
        for (const QJsonValue& item : value.toObject())
            deepest = std::max(deepest, nestingDepth(item));
        return deepest + 1;
    }
    return 0;
}

// Uses EXPECT throughout, as ASSERT needs a function returning void. A failure here therefore
// doesn't stop the calling test.
Page render(const std::shared_ptr<FileNode>& root, const QString& path, QStringList logos = {})
{
    Page page;
    page.html = HTMLExporter::exportReport({ root, path, logos });
    const QString start = QStringLiteral("const treeRecords = ");
    const qsizetype from = page.html.indexOf(start);
    // JSON writes a newline inside a name as an escape, so the first semicolon followed by a real
    // newline ends the data, not part of a name.
    const qsizetype to = page.html.indexOf(QStringLiteral(";\n"), from);
    EXPECT_GT(from, 0);
    page.data = page.html.mid(from + start.size(), to - from - start.size());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(page.data.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isArray());
    page.records = document.array();
    page.tree = nested(page.records);
    return page;
}

int countRecords(const QJsonObject& record)
{
    int count = 1;
    for (const QJsonValue& child : record.value(QStringLiteral("children")).toArray())
        count += countRecords(child.toObject());
    return count;
}

class HTMLExporterTest : public ::testing::Test
{
protected:
    // Must stay declared before tree, which is initialised from it; members are initialised in
    // declaration order.
    std::shared_ptr<FileNode> root = FileTree::create(QStringLiteral("/data/Tom & Jerry"));
    FileTree& tree = root->tree();

    // Takes the name as bytes rather than QString so that tests can use names that aren't valid
    // UTF-8.
    FileNode* file(FileNode* folder, const QByteArray& name, qint64 size)
    {
        FileNode* node = tree.addChild(folder, name, false);
        FileTree::addSize(node, size);
        return node;
    }
};

} // namespace

TEST_F(HTMLExporterTest, EmbedsEveryNodeAsParseableDataWithHostileNamesIntact)
{
    FileNode* docs = tree.addChild(root.get(), "docs", true);
    FileNode* photo = file(docs, "photo.JPG", 4096);
    // Milliseconds times 1'000'000 gives the nanoseconds stored in the node. Noon local time keeps
    // the expected day well away from midnight.
    FileTree::setDate(
        photo, QDateTime(QDate(2023, 5, 6), QTime(12, 0)).toMSecsSinceEpoch() * 1'000'000);
    file(docs, hostile.toUtf8(), 0);
    tree.addChild(docs, "empty", true);
    file(root.get(), QByteArray("caf\xe9.txt", 8), 100);

    const Page page = render(root, QStringLiteral("/data/Tom & Jerry"));
    // The root, docs, its three entries and the caf file. The nested count must agree, which shows
    // that no record was lost in linking.
    EXPECT_EQ(page.records.size(), 6);
    EXPECT_EQ(countRecords(page.tree), 6);
    EXPECT_FALSE(page.data.contains(QStringLiteral("</script>")));
    EXPECT_FALSE(page.data.contains(QChar(0x2028)));
    EXPECT_TRUE(page.html.contains(
        QStringLiteral("<title>Raport drzewa katalogów — Tom &amp; Jerry</title>")));

    EXPECT_EQ(page.tree.value(QStringLiteral("name")).toString(), QStringLiteral("Tom & Jerry"));
    EXPECT_FALSE(page.tree.contains(QStringLiteral("size")));
    const QJsonArray top = page.tree.value(QStringLiteral("children")).toArray();
    ASSERT_EQ(top.size(), 2);
    const QJsonArray inDocs = top[0].toObject().value(QStringLiteral("children")).toArray();
    ASSERT_EQ(inDocs.size(), 3);
    EXPECT_EQ(inDocs[1].toObject().value(QStringLiteral("name")).toString(), hostile);
    EXPECT_EQ(inDocs[1].toObject().value(QStringLiteral("date")).toString(), QStringLiteral("—"));
    EXPECT_EQ(inDocs[2].toObject().value(QStringLiteral("children")).toArray().size(), 0);
    // The size check above would also pass with the key missing, because an absent value converts
    // to an empty array; this one tells the two apart.
    EXPECT_TRUE(inDocs[2].toObject().contains(QStringLiteral("children")));
    EXPECT_TRUE(top[1]
                    .toObject()
                    .value(QStringLiteral("name"))
                    .toString()
                    .startsWith(QStringLiteral("caf")));
    // Keys in their fixed order, without white space.
    EXPECT_TRUE(page.data.contains(
        QStringLiteral("{\"name\":\"photo.JPG\",\"type\":\"file\",\"size\":4096,\"date\":\"2023-05-"
                       "06\",\"ft\":\"image\",\"parent\":1}")));
    // The root's list is empty in the raw data although it has two children: they are linked only
    // through "parent", an index into the records, which is why the photo in docs has 1.
    EXPECT_TRUE(page.data.startsWith(QStringLiteral(
        "[{\"name\":\"Tom & Jerry\",\"type\":\"folder\",\"children\":[]},{\"name\":\"docs\",")));
    EXPECT_TRUE(page.html.contains(QStringLiteral(";\nconst tree = linkTree(treeRecords);\n")));
}

TEST_F(HTMLExporterTest, HeaderCountsTheTreeAndEscapesThePath)
{
    FileNode* sub = tree.addChild(root.get(), "sub", true);
    file(sub, "a", 1'500'000);
    file(sub, "b", 0);
    file(root.get(), "c", 0);
    // The size follows the user's locale; a Polish user reads a decimal comma.
    const QLocale before;
    // The default locale is global to the process, so it is put back right after rendering, before
    // any check.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const Page page = render(root, QStringLiteral("/data/<Tom> & \"Jerry\""));
    QLocale::setDefault(before);
    EXPECT_TRUE(page.html.contains(QStringLiteral("Pliki <b>3</b>")));
    // The scanned folder and "sub", as the space map counts the folders it listed.
    EXPECT_TRUE(page.html.contains(QStringLiteral("Foldery <b>2</b>")));
    // Units are decimal: 1'500'000 bytes read as 1,5 MB.
    EXPECT_TRUE(page.html.contains(QStringLiteral("Rozmiar <b>1,5 MB</b>")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("/data/&lt;Tom&gt; &amp; &quot;Jerry&quot;")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<div class=\"logo\">QB</div>")));
    EXPECT_TRUE(page.html.endsWith(QStringLiteral("\n</body>\n</html>")));
}

TEST_F(HTMLExporterTest, RootWithoutChildrenListHasNoChildrenKey)
{
    const Page page
        = render(FileTree::create(QStringLiteral("/unreadable")), QStringLiteral("/unreadable"));
    // Unlike the "empty" folder in the first test, which gets an empty list, this root has no
    // "children" key at all.
    EXPECT_EQ(page.data, QStringLiteral("[{\"name\":\"unreadable\",\"type\":\"folder\"}]"));
}

TEST_F(HTMLExporterTest, ThumbnailsAndTheLogoAreInlineImages)
{
    FileNode* photo = file(root.get(), "p.png", 10);
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    tree.setThumbnail(photo, picture);
    file(root.get(), "no-thumb.txt", 1);

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    // Opening for writing creates the file with zero bytes; the temporary QFile closes it at once.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString logo = dir.filePath(QStringLiteral("logo.JPG"));
    QFile out(logo);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Not a decodable picture, so the expected base64 below shows that the logo's bytes are
    // embedded unchanged.
    out.write("\xff\xd8 not really");
    out.close();

    // The missing and the empty candidate are passed over, and the third one is used.
    const Page page = render(root, QStringLiteral("/data"),
        { dir.filePath(QStringLiteral("missing.png")), empty, logo });
    const QJsonArray files = page.tree.value(QStringLiteral("children")).toArray();
    const QString thumb = files[0].toObject().value(QStringLiteral("thumb")).toString();
    ASSERT_TRUE(thumb.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    QImage decoded;
    // 23 is the length of the "data:image/jpeg;base64," prefix.
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(thumb.mid(23).toLatin1()), "JPEG"));
    EXPECT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_FALSE(files[1].toObject().contains(QStringLiteral("thumb")));
    EXPECT_TRUE(page.html.contains(QStringLiteral("<img src=\"data:image/jpeg;base64,")
        + QString::fromLatin1(QByteArray("\xff\xd8 not really").toBase64())
        + QStringLiteral("\" alt=\"Quorvelbrandhaus\">")));
}

TEST_F(HTMLExporterTest, ADeepFolderChainStaysShallowData)
{
    // Truly nested data would add an object and an array per folder, about 4000 levels here, and
    // Qt's parser rejects documents nested that deeply.
    constexpr int depth = 2000;
    FileNode* folder = root.get();
    for (int level = 0; level < depth; ++level)
        folder = tree.addChild(folder, "level" + QByteArray::number(level), true);
    file(folder, "bottom.txt", 7);

    const Page page = render(root, QStringLiteral("/data"));
    // The root, 2000 folders and the file at the bottom.
    ASSERT_EQ(page.records.size(), depth + 2);
    EXPECT_LE(nestingDepth(page.records), 3);
    // In a single chain each record's parent is the one just before it; the root has none, so the
    // loop starts at 1.
    for (qsizetype i = 1; i < page.records.size(); ++i)
        ASSERT_EQ(page.records[i].toObject().value(QStringLiteral("parent")).toInteger(), i - 1)
            << i;
    const QJsonObject bottom = page.records.last().toObject();
    EXPECT_EQ(bottom.value(QStringLiteral("name")).toString(), QStringLiteral("bottom.txt"));
    EXPECT_EQ(bottom.value(QStringLiteral("size")).toInteger(), 7);
}

TEST_F(HTMLExporterTest, ANameNotInUtf8ShowsItsBytesAndAnOverrideCannotTurnTheRestAround)
{
    // Lengths are given in bytes. Valid UTF-8 is shown as it is, each byte of an invalid sequence
    // as \xNN, and the right-to-left override as a visible tag; left raw, it would make the last
    // name look as if it ended in "exe.jpg".
    const struct {
        QByteArray name;
        QString shown;
    } cases[] = {
        { QByteArray("caf\xe9", 4), QStringLiteral("caf\\xE9") },
        { QByteArray("caf\xc3\xa9", 5), QStringLiteral("café") },
        // A lone continuation byte, a sequence cut short, an overlong slash, a surrogate.
        { QByteArray("a\x80"
                     "b",
              3),
            QStringLiteral("a\\x80b") },
        { QByteArray("\xe2\x82", 2), QStringLiteral("\\xE2\\x82") },
        { QByteArray("\xc0\xaf", 2), QStringLiteral("\\xC0\\xAF") },
        { QByteArray("\xed\xa0\x80", 3), QStringLiteral("\\xED\\xA0\\x80") },
        { QByteArray("\xf0\x9f\x93\x81 x", 6), QStringLiteral("📁 x") },
        { QStringLiteral("zdjęcie\u202Egpj.exe").toUtf8(), QStringLiteral("zdjęcie⟨RLO⟩gpj.exe") },
    };
    for (const auto& c : cases)
        tree.addChild(root.get(), c.name, true);
    const Page page = render(root, QStringLiteral("/data/Tom & Jerry"));
    const QJsonArray top = page.tree.value(QStringLiteral("children")).toArray();
    ASSERT_EQ(top.size(), qsizetype(std::size(cases)));
    QStringList shown;
    for (const QJsonValue& child : top)
        shown << child.toObject().value(QStringLiteral("name")).toString();
    // Looks each name up anywhere in the list, so the test doesn't depend on the order of the
    // children.
    for (const auto& c : cases)
        EXPECT_TRUE(shown.contains(c.shown)) << c.shown.toStdString();
    // U+FFFD is what a lossy decoder puts in place of invalid bytes.
    EXPECT_FALSE(page.html.contains(QChar(0xFFFD)));
    EXPECT_FALSE(page.html.contains(QChar(0x202E)));
}

TEST_F(HTMLExporterTest, TwoFoldersWhoseNamesDifferOnlyInBytesNotUtf8AreToldApart)
{
    tree.addChild(root.get(), QByteArray("raport\xff", 7), true);
    tree.addChild(root.get(), QByteArray("raport\xfe", 7), true);
    const Page page = render(root, QStringLiteral("/data/Tom & Jerry"));
    const QJsonArray top = page.tree.value(QStringLiteral("children")).toArray();
    ASSERT_EQ(top.size(), 2);
    // A lossy decoder would turn both last bytes into the same replacement character and give the
    // two folders one name.
    EXPECT_NE(top[0].toObject().value(QStringLiteral("name")).toString(),
        top[1].toObject().value(QStringLiteral("name")).toString());
}
