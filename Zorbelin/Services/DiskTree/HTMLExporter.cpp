/*
 * Builds the report page as one string: header and figures, the panels, the footer, then a script
 * block that carries the tree as data. exportReport drives it all: it picks a logo, appends markup
 * piece by piece, has appendRecords turn the nodes into a flat array, and places that array ahead
 * of the page's script, which draws the tree from it in the browser. Names and the folder path
 * enter markup through htmlEscaped and script through jsonString. Images travel inside the page as
 * base64 data URIs, so the report needs no files beside it.
 */
#include "Services/DiskTree/HTMLExporter.h"

#include "Foundation/BrandLogoLocations.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OutsideName.h"
#include "Models/FileTree.h"
#include "Platform/RegularFile.h"
#include "Services/DiskTree/HTMLExporterPage.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <vector>

namespace HTMLExporter
{

namespace
{

// The macro has to expand to a string literal, because QStringLiteral builds its data at compile
// time. The address is kept unescaped here; productLink escapes it on use.
const QString productUrl = QStringLiteral(ZORBELIN_PRODUCT_URL);

// Re-encodes the image as a JPEG in memory and wraps the bytes in a data URI. A null image or a
// failed encoding gives nothing, and the record then simply has no thumbnail.
std::optional<QString> thumbnailDataUri(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray jpeg;
    // The buffer writes straight into jpeg, so the array is declared first and outlives it.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, hence the conversion to an opaque format first. The check for
    // empty output keeps a bare prefix with no picture behind it from being returned.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 60) || jpeg.isEmpty())
        return std::nullopt;
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64());
}

// A name as the report shows it: bytes that are not UTF-8 as "\xNN", so two folders whose
// names differ only there are told apart, and a direction control by its short name, so an
// override cannot turn around the rest of the name.
QString reportName(const FileNode* node)
{
    return OutsideName::withVisibleDirectionControls(OutsideName::fromBytes(node->nameBytes()));
}

// Appends one node as an object, with no separator; appendRecords adds the commas and brackets. A
// folder is written without a size, because the page's linkTree adds up sizes and file counts from
// the file records. A negative parent marks the root.
void appendRecord(QString& out, const FileNode* node, const FileTree& tree, qsizetype parent)
{
    out += QStringLiteral("{\"name\":");
    out += jsonString(reportName(node));
    if (node->isDirectory()) {
        out += QStringLiteral(",\"type\":\"folder\"");
    } else {
        out += QStringLiteral(",\"type\":\"file\",\"size\":");
        out += QString::number(node->sizeBytes());
        // The page sorts its date column by comparing this text, so the format of the string
        // decides the order.
        out += QStringLiteral(",\"date\":");
        out += jsonString(node->dateString());
        // The page looks this value up in its FT table to get a label; a value missing there is
        // shown as "Plik".
        out += QStringLiteral(",\"ft\":");
        out += jsonString(FileTypes::rawValue(node->fileType()));
        if (const auto thumb = thumbnailDataUri(tree.thumbnail(node))) {
            // Base64 uses only letters, digits, plus, slash and equals, so the URI can stand
            // between quotes without going through jsonString.
            out += QStringLiteral(",\"thumb\":\"");
            out += *thumb;
            out += u'"';
        }
    }
    // Filled by the page as it links each record to its parent.
    if (node->hasChildrenList())
        out += QStringLiteral(",\"children\":[]");
    // The root carries no parent key at all, and the page's parentOf relies on that: an undefined
    // parent ends the climb when it builds a path.
    if (parent >= 0) {
        out += QStringLiteral(",\"parent\":");
        out += QString::number(parent);
    }
    out += u'}';
}

// One flat array in depth-first order, each record naming its parent's index: a browser
// parses a nested literal only a few hundred levels deep, and a deep folder chain would
// leave the page blank.
void appendRecords(QString& out, const FileNode* root, const FileTree& tree)
{
    struct Pending {
        const FileNode* node;
        // Index of the parent's record in the output array, or -1 for the root.
        qsizetype parent;
    };
    // An explicit stack takes the place of recursion, so the depth of the tree does not use up the
    // call stack.
    std::vector<Pending> stack { { root, -1 } };
    qsizetype index = 0;
    out += u'[';
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        if (index)
            out += u',';
        appendRecord(out, next.node, tree, next.parent);
        // The same test decides whether appendRecord writes an empty children array, so each
        // record named as a parent has an array for linkTree to push into. Children go on the
        // stack last to first, so that they come off in their own order. With root R holding A and
        // B, and A holding C, the records are R 0, A 1 (parent 0), C 2 (parent 1), B 3 (parent 0).
        if (next.node->hasChildrenList()) {
            const auto children = next.node->children();
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                stack.push_back({ *child, index });
        }
        // Raised only after the children are pushed, since they must carry the index of the record
        // just written. A parent's index is therefore lower than its children's, which linkTree
        // needs for its totals.
        ++index;
    }
    out += u']';
}

// The text goes in as markup, because the logo link passes a whole element; a caller with plain
// text from outside must escape it first. Extra attributes need a leading space, as they follow a
// closing quote directly. The four values are filled in by one arg call, so a percent sequence
// inside one of them is not taken for a placeholder.
QString productLink(const QString& cssClass, const QString& text, const QString& extra = {})
{
    return QStringLiteral(
        "<a class=\"%1\" href=\"%2\" target=\"_blank\" rel=\"noopener noreferrer\"%3>%4</a>")
        .arg(cssClass, htmlEscaped(productUrl), extra, text);
}

} // namespace

// Works one UTF-16 unit at a time. Both halves of a surrogate pair fall through to the default
// case and are copied in order, so characters beyond the basic plane survive.
QString jsonString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '<':
            out += QStringLiteral("\\u003c");
            break;
        case '>':
            out += QStringLiteral("\\u003e");
            break;
        default:
            // Other control characters and the two line separators are not allowed raw in
            // JSON or in older script parsers.
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString htmlEscaped(QString text)
{
    // The ampersand has to come first; done later, it would escape the ampersands of the entities
    // written by the other replacements. Single quotes are left alone, so an attribute that holds
    // the result must be delimited by double quotes.
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    return text;
}

QStringList defaultLogoCandidates()
{
    return brandLogoLocations();
}

std::optional<QString> brandLogoDataUri(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        // 16,777,216 bytes, passed to the reader as its limit. The logo is embedded whole, and
        // base64 makes it a third larger.
        constexpr qint64 largestLogo = 16 * 1024 * 1024;
        const QByteArray data
            = Platform::FileSystem::readRegularFile(candidate, largestLogo).value_or(QByteArray());
        // A failed read was turned into an empty array above, so unreadable and empty candidates
        // are passed over alike.
        if (data.isEmpty())
            continue;
        // The type comes from the file's suffix, not its content: logo.JPG is lowered to jpg and
        // gives image/jpeg, while a suffix other than jpg or jpeg, or none, gives image/png.
        const QString suffix = QFileInfo(candidate).suffix().toLower();
        const QString mime = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")
            ? QStringLiteral("image/jpeg")
            : QStringLiteral("image/png");
        return QStringLiteral("data:") + mime + QStringLiteral(";base64,")
            + QString::fromLatin1(data.toBase64());
    }
    return std::nullopt;
}

QString exportReport(const Context& context)
{
    // The root must hold a node, as it is used without a check. The context's shared pointer keeps
    // it alive while the plain pointer is in use.
    const FileNode* root = context.root.get();
    // An absent list means the default places, but a list that is present and empty means no logo,
    // and the header then shows the letters QB.
    const auto logo = brandLogoDataUri(context.logoCandidates.value_or(defaultLogoCandidates()));
    const QString generated
        = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));

    QString page;
    // A starting capacity, not a limit: the string grows past it when needed. The same holds for
    // the data string below.
    page.reserve(9800);
    page += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"UTF-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n<title>");
    page += QStringLiteral("Raport drzewa katalogów — ") + htmlEscaped(reportName(root));
    page += QStringLiteral("</title>\n<style>");
    // Pasted without escaping, so the stylesheet must not contain a closing style tag.
    page += QString::fromUtf8(HTMLExporterPage::style);
    page += QStringLiteral("</style>\n</head>\n<body>\n");

    page += QStringLiteral("<div class=\"header\"><div class=\"header-left\">");
    const QString logoBox = logo
        ? QStringLiteral("<div class=\"logo\"><img src=\"%1\" alt=\"Quorvelbrandhaus\"></div>")
              .arg(htmlEscaped(*logo))
        : QStringLiteral("<div class=\"logo\">QB</div>");
    page += productLink(
        QStringLiteral("logo-link"), logoBox, QStringLiteral(" title=\"Otwórz stronę\""));
    page += QStringLiteral("<div><div class=\"header-title\">Stworzył dla Ciebie ");
    page += productLink(QStringLiteral("brand-link"), QStringLiteral("Zorbelin"));
    page += QStringLiteral("</div><div class=\"header-path\">")
        + htmlEscaped(context.rootFolderPath);
    page += QStringLiteral("</div></div></div><div class=\"stats\">");
    // Counted and sized as the program writes its figures, here and in the page's script.
    // The scanned folder is one of the folders, as the space map counts the folders it
    // listed, and the size is in the space map's precision: the same scan reads the same in
    // both.
    page += QStringLiteral("<div class=\"stat\">Pliki <b>%1</b></div>")
                .arg(OV3::Format::count(root->fileCount()));
    // A scanned folder with 3 folders below it shows 4; a root that is a file adds nothing.
    page += QStringLiteral("<div class=\"stat\">Foldery <b>%1</b></div>")
                .arg(OV3::Format::count(root->folderCount() + (root->isDirectory() ? 1 : 0)));
    page += QStringLiteral("<div class=\"stat\">Rozmiar <b>%1</b></div>")
                .arg(htmlEscaped(OV3::Format::fileSizeFixed(root->sizeBytes())));
    page += QStringLiteral("</div></div>\n");

    // The script finds its elements by the ids given here, and syncTree stops climbing at the one
    // called ts. Renaming an id means changing the script too.
    page += QStringLiteral(
        "<div class=\"main\">"
        "<div class=\"tree-panel\"><div class=\"panel-bar\">Foldery</div>"
        "<div class=\"search-bar\"><input id=\"searchInput\" class=\"search-input\" type=\"text\" "
        "placeholder=\"Szukaj pliku lub folderu…\" autocomplete=\"off\" spellcheck=\"false\">"
        "<button id=\"searchClear\" class=\"search-clear\" title=\"Wyczyść\" "
        "aria-label=\"Wyczyść\">✕</button></div>"
        "<div id=\"ts\" class=\"tree-scroll\"></div><div id=\"sr\" "
        "class=\"search-results\"></div></div>"
        "<div class=\"list-panel\"><div id=\"bc\" class=\"breadcrumb\"></div><div "
        "class=\"ftable-wrap\">"
        "<table id=\"fileTable\" class=\"ft\"><colgroup><col id=\"col-name\" style=\"width:42%\">"
        "<col id=\"col-size\" style=\"width:12%\"><col id=\"col-count\" style=\"width:10%\">"
        "<col id=\"col-date\" style=\"width:18%\"><col id=\"col-type\" "
        "style=\"width:18%\"></colgroup>"
        "<thead><tr>");
    // The first string of each pair is a key shared with the script. sortT takes its first letter
    // to find the row's sort value (size reads ss, count reads sc), so no two keys may start with
    // the same letter, and showFolder must set a value for each. The key also names the col
    // element that is resized. The order has to match the col elements above and the cells
    // showFolder adds.
    const char* columns[][2] = { { "name", "Nazwa" }, { "size", "Rozmiar" }, { "count", "Pliki" },
        { "date", "Data" }, { "type", "Typ" } };
    for (const auto& column : columns) {
        page += QStringLiteral(
            "<th onclick=\"sortT('%1')\">%2<div class=\"col-resizer\" data-col=\"%1\"></div></th>")
                    .arg(QLatin1String(column[0]), QString::fromUtf8(column[1]));
    }
    // The inline click handlers here and in the column heads call closeP and sortT by name, so
    // both must stay global functions in the script.
    page += QStringLiteral(
        "</tr></thead><tbody id=\"fl\"></tbody></table></div></div>"
        "<div id=\"pd\" class=\"preview-drawer\"><div class=\"preview-header\"><span>Podgląd</span>"
        "<button class=\"preview-close\" onclick=\"closeP()\">✕</button></div>"
        "<div id=\"pc\" class=\"preview-scroll\"></div></div></div>\n");

    page += QStringLiteral("<div class=\"footer\"><span>");
    page
        += productLink(QStringLiteral("brand-link"), QStringLiteral("Zorbelin - drzewo katalogów"));
    page += QStringLiteral("</span><span>Wygenerowano: ") + generated
        + QStringLiteral("</span></div>\n");

    QString data;
    data.reserve(12500);
    // Built apart from the page and joined with plus rather than arg, because a file name may
    // itself contain something like %1.
    appendRecords(data, root, root->tree());
    // linkTree is called before its text appears. That works because a function declaration is
    // hoisted within its script block, so the data and the script must share one block. Variables
    // further down are still unset at this moment, so linkTree may use only its argument. The
    // decimal point is that of the program's default locale, for fmtSize to use.
    page += QStringLiteral("<script>\nconst sizePoint = ") + jsonString(QLocale().decimalPoint())
        + QStringLiteral(";\nconst treeRecords = ") + data
        + QStringLiteral(";\nconst tree = linkTree(treeRecords);\n");
    // The script draws the tree as soon as it runs, so it has to come after the markup whose
    // elements it looks up. It is pasted raw and must not contain a closing script tag.
    page += QString::fromUtf8(HTMLExporterPage::script);
    page += QStringLiteral("</script>\n</body>\n</html>");
    return page;
}

} // namespace HTMLExporter
