/*
 * Checks that property lists are read and written alike in their XML and binary forms, and that
 * reading refuses lists that are broken, too deep or too large once expanded. The round-trip tests
 * pass a value through toBytes and fromBytes, or writeFile and readFile, and compare what returns.
 * The limit tests build their input with BinaryListWriter, doublingList and the two nesting
 * helpers, then expect fitsLimits and fromBytes to give the same verdict. Most checks rely on
 * fromBytes returning an empty optional on refusal.
 */
#include "Platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using Platform::PlistValue;
namespace PropertyList = Platform::PropertyList;

namespace
{

// Writes binary lists by hand, so a test can give them shapes no writer would: objects
// shared by many containers, cycles, deep chains, text with U+0000. References take two
// bytes and offsets four.
class BinaryListWriter
{
public:
    // Adds an object and returns its index.
    int add(const QByteArray& object)
    {
        // The position in the vector is the object number that references use, so a container may
        // name objects that are added after it.
        objects_.push_back(object);
        return int(objects_.size()) - 1;
    }
    static QByteArray ascii(const QByteArray& text) { return sized(0x5, text.size()) + text; }
    static QByteArray utf16(const std::u16string& text)
    {
        // The length counts UTF-16 units, not bytes: three units give the marker 0x63 followed by
        // six bytes, each unit with its high byte first.
        QByteArray bytes = sized(0x6, qsizetype(text.size()));
        for (const char16_t unit : text)
            bytes += char(unit >> 8) + QByteArray(1, char(unit & 0xFF));
        return bytes;
    }
    static QByteArray data(const QByteArray& bytes) { return sized(0x4, bytes.size()) + bytes; }
    static QByteArray array(const std::vector<int>& items)
    {
        // An array is its count and then one reference for each item: { 1, 1 } becomes A2 00 01 00
        // 01.
        return sized(0xA, qsizetype(items.size())) + references(items);
    }
    static QByteArray dictionary(const std::vector<int>& keys, const std::vector<int>& values)
    {
        // The count is the number of pairs, and all key references come before all value
        // references. The two vectors must have the same length, which nothing here checks.
        return sized(0xD, qsizetype(keys.size())) + references(keys) + references(values);
    }

    // Lays out the header, the objects, the table of their offsets and a 32-byte trailer. top is
    // the index of the root object: 0 suits lists that add the outermost container first, while a
    // test that adds its strings before the dictionary has to pass the dictionary's index.
    QByteArray bytes(int top = 0) const
    {
        QByteArray list("bplist00");
        QByteArray table;
        for (const QByteArray& object : objects_) {
            // The offset is taken before the object is appended, so it points at the object's
            // marker byte. The first object is at 8, just after the header.
            table += bigEndian(quint64(list.size()), 4);
            list += object;
        }
        const quint64 tableAt = quint64(list.size());
        list += table;
        // The trailer states the width of an offset (4) and of a reference (2). They must match
        // the sizes passed to bigEndian for the table above and in references(), or every lookup
        // would land on the wrong bytes.
        list += QByteArray(6, '\0') + char(4) + char(2);
        list += bigEndian(objects_.size(), 8) + bigEndian(quint64(top), 8) + bigEndian(tableAt, 8);
        return list;
    }

private:
    // Fills the bytes from the last to the first, so 258 in two bytes is 01 02. Bits that do not
    // fit in size bytes are dropped silently.
    static QByteArray bigEndian(quint64 value, int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = size - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    }
    static QByteArray sized(int kind, qsizetype length)
    {
        // A length up to 14 fits in the low half of the marker. The value 15 there means that an
        // integer object with the real length follows, and 0x12 marks one of four bytes: data of
        // 65,536 bytes starts 4F 12 00 01 00 00.
        if (length < 15)
            return QByteArray(1, char((kind << 4) | int(length)));
        return QByteArray(1, char((kind << 4) | 0xF)) + char(0x12) + bigEndian(quint64(length), 4);
    }
    // Two bytes reach index 65,535, so a list built here must not refer beyond that; the deepest
    // one in these tests has 50,000 objects.
    static QByteArray references(const std::vector<int>& items)
    {
        QByteArray bytes;
        for (const int item : items)
            bytes += bigEndian(quint64(item), 2);
        return bytes;
    }

    std::vector<QByteArray> objects_;
};

// levels arrays, each holding the next one twice, and at the bottom the leaf: a list of
// levels + 1 objects that reads as 2^levels copies of the leaf.
QByteArray doublingList(int levels, const QByteArray& leaf)
{
    BinaryListWriter list;
    // Object i refers twice to object i + 1. The last array refers to index levels, which the leaf
    // takes because it is added right after the loop.
    for (int i = 0; i < levels; ++i)
        list.add(BinaryListWriter::array({ i + 1, i + 1 }));
    list.add(leaf);
    return list.bytes();
}

// depth arrays, each inside the one before.
QByteArray nestedBinaryList(int depth)
{
    BinaryListWriter list;
    // All arrays but the innermost hold one reference to the next object. The innermost is empty,
    // so depth 1 is a single empty array and the list has exactly depth objects.
    for (int i = 0; i < depth - 1; ++i)
        list.add(BinaryListWriter::array({ i + 1 }));
    list.add(BinaryListWriter::array({}));
    return list.bytes();
}

// Only the arrays count towards the depth, not the plist element around them: the tests read a
// list of exactly limits.depth arrays.
QByteArray nestedXmlList(int depth)
{
    return "<plist version=\"1.0\">" + QByteArray("<array>").repeated(depth)
        + QByteArray("</array>").repeated(depth) + "</plist>";
}

// How many values a read list holds, itself included.
qint64 countValues(const PlistValue& value)
{
    // Walks the tree recursively, so it is meant for lists that have already passed the depth
    // limit. Shared objects are counted at each place they appear.
    qint64 count = 1;
    for (const PlistValue& item : value.items())
        count += countValues(item);
    // A key counts as a value of its own: a dictionary with one pair of plain values gives 3.
    for (const auto& [key, item] : value.entries())
        count += 1 + countValues(item);
    return count;
}

// Shared by several tests, which depend on its details: the first and last keys, an integer of
// 2^64 - 1 that no signed type holds, a negative integer inside a dictionary inside an array, and
// enough text that half of it is no complete list.
const QByteArray deviceInfoXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Device Name</key>
	<string>iPhone Zofii</string>
	<key>Last Backup Date</key>
	<date>2025-03-14T09:26:53Z</date>
	<key>Installed Applications</key>
	<array>
		<string>pl.bank.mobile</string>
		<dict>
			<key>Size</key>
			<integer>-42</integer>
		</dict>
	</array>
	<key>Serial</key>
	<integer>18446744073709551615</integer>
	<key>Ratio</key>
	<real>0.75</real>
	<key>Encrypted</key>
	<true/>
	<key>Token</key>
	<data>AAEC/w==</data>
</dict>
</plist>
)";

// The zone is given explicitly so that the expected instants do not depend on the time zone of the
// machine running the tests.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

TEST(PropertyList, ReadsEveryTypeOfAnXmlListWithNesting)
{
    const auto root = PropertyList::fromBytes(deviceInfoXml);
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->type(), PlistValue::Type::dictionary);
    EXPECT_EQ((*root)["Device Name"].toString(), QStringLiteral("iPhone Zofii"));
    EXPECT_EQ((*root)["Last Backup Date"].toDate(), utc(2025, 3, 14, 9, 26, 53));
    EXPECT_EQ((*root)["Installed Applications"][0].toString(), QStringLiteral("pl.bank.mobile"));
    EXPECT_EQ((*root)["Installed Applications"][1]["Size"].toInt64(), -42);
    // 0.75 has an exact binary form, so plain equality is enough.
    EXPECT_EQ((*root)["Ratio"].toDouble(), 0.75);
    EXPECT_EQ((*root)["Encrypted"].toBool(), true);
    EXPECT_EQ((*root)["Token"].toData(), QByteArray::fromHex("000102ff"));
    // Keys keep the order of the file.
    EXPECT_EQ(root->entries().front().first, QStringLiteral("Device Name"));
    EXPECT_EQ(root->entries().back().first, QStringLiteral("Token"));
}

TEST(PropertyList, KeepsTheLargeUnsignedIntegerApartFromNegativeOnes)
{
    const auto root = PropertyList::fromBytes(deviceInfoXml);
    ASSERT_TRUE(root.has_value());
    // 2^64 - 1 has the same 64 bits as -1, so a reader that lost the sign information would mix
    // the two up. Each getter has to refuse the integer that is outside its range instead of
    // wrapping it.
    const PlistValue& serial = (*root)["Serial"];
    EXPECT_TRUE(serial.isLargeUnsigned());
    EXPECT_EQ(serial.toUInt64(), std::numeric_limits<quint64>::max());
    EXPECT_FALSE(serial.toInt64().has_value());
    const PlistValue& size = (*root)["Installed Applications"][1]["Size"];
    EXPECT_FALSE(size.isLargeUnsigned());
    EXPECT_FALSE(size.toUInt64().has_value());

    // Both written forms must keep the distinction too, not only the XML that was read first.
    for (const auto format : { PropertyList::Format::xml, PropertyList::Format::binary }) {
        const auto again = PropertyList::fromBytes(PropertyList::toBytes(*root, format));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ((*again)["Serial"].toUInt64(), std::numeric_limits<quint64>::max());
        EXPECT_EQ((*again)["Installed Applications"][1]["Size"].toInt64(), -42);
    }
}

TEST(PropertyList, BinaryAndXmlRoundTripsGiveTheSameValue)
{
    // The values are picked for their edges: letters outside ASCII in a key and in a text, a date
    // before 2001, an empty container, data that starts with a zero byte, and an integer above the
    // signed maximum of 9,223,372,036,854,775,807.
    const PlistValue value = PlistValue::dictionary({
        { QStringLiteral("zażółć"), PlistValue::string(QStringLiteral("gęślą jaźń")) },
        { QStringLiteral("when"), PlistValue::date(utc(1999, 12, 31, 23, 59, 58)) },
        { QStringLiteral("list"),
            PlistValue::array(
                { PlistValue::integer(7), PlistValue::boolean(false), PlistValue::real(-1.5) }) },
        { QStringLiteral("empty"), PlistValue::dictionary({}) },
        { QStringLiteral("bytes"), PlistValue::data(QByteArray("\0\x01", 2)) },
        { QStringLiteral("big"), PlistValue::unsignedInteger(9'300'000'000'000'000'000ULL) },
    });
    for (const auto format : { PropertyList::Format::xml, PropertyList::Format::binary }) {
        const QByteArray bytes = PropertyList::toBytes(value, format);
        // Compares two booleans, so the binary form must have the header and the XML form must
        // lack it.
        EXPECT_EQ(bytes.startsWith("bplist00"), format == PropertyList::Format::binary);
        const auto again = PropertyList::fromBytes(bytes);
        ASSERT_TRUE(again.has_value());
        // Dates before the 2001 reference and keys with Polish letters survive both forms.
        EXPECT_EQ((*again)["when"].toDate(), utc(1999, 12, 31, 23, 59, 58));
        EXPECT_EQ((*again)["zażółć"].toString(), QStringLiteral("gęślą jaźń"));
        EXPECT_EQ((*again)["list"].items().size(), 3u);
        EXPECT_EQ((*again)["empty"].type(), PlistValue::Type::dictionary);
        EXPECT_EQ((*again)["big"].toUInt64(), 9'300'000'000'000'000'000ULL);
        // The explicit length is needed because the literal would otherwise end at its first zero
        // byte and compare as empty.
        EXPECT_EQ((*again)["bytes"].toData(), QByteArray("\0\x01", 2));
    }
}

TEST(PropertyList, FilesThatAreNotPropertyListsGiveNothing)
{
    QTemporaryDir dir;
    const QString truncated = dir.filePath("Info.plist");
    QFile file(truncated);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Half of the text leaves the dict and plist elements open. The file is closed before it is
    // read, so the bytes are on disk and not in QFile's buffer.
    file.write(deviceInfoXml.left(deviceInfoXml.size() / 2));
    file.close();

    EXPECT_FALSE(PropertyList::readFile(truncated).has_value());
    EXPECT_FALSE(PropertyList::readFile(dir.filePath("missing.plist")).has_value());
    // The right header is not enough: these 15 bytes are shorter than the 32-byte trailer a binary
    // list ends with.
    EXPECT_FALSE(PropertyList::fromBytes("bplist00garbage").has_value());
    EXPECT_FALSE(PropertyList::fromBytes({}).has_value());
}

// Nobody writes to the FIFO: a reader that opened it as a file would wait for ever.
TEST(PropertyList, OnlyRegularFilesAreReadAndNoneIsWaitedFor)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("Info.plist");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The path is tried as text and then as raw bytes, since readFile accepts both and neither may
    // block.
    EXPECT_FALSE(PropertyList::readFile(fifo).has_value());
    EXPECT_FALSE(PropertyList::readFile(QFile::encodeName(fifo)).has_value());
    EXPECT_FALSE(PropertyList::readFile(dir.path()).has_value());

    // A link to a real list is read, by text and by bytes that are not UTF-8.
    const PlistValue info = PlistValue::dictionary(
        { { QStringLiteral("CFBundleIdentifier"), PlistValue::string("pl.example") } });
    // A lone 0xE9 byte is not valid UTF-8, so this name is kept as bytes and never passes through
    // QString.
    const QByteArray odd = QFile::encodeName(dir.path()) + "/Caf\xe9.plist";
    ASSERT_TRUE(
        PropertyList::writeFile(dir.filePath("real.plist"), info, PropertyList::Format::xml));
    // The target is relative and is resolved from the folder of the link, which also holds
    // real.plist.
    ASSERT_EQ(::symlink("real.plist", odd.constData()), 0);
    EXPECT_EQ(PropertyList::readFile(odd), info);
}

TEST(PropertyList, WrittenFilesReadBackAndMissingKeysAreNone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Status.plist");
    const PlistValue status = PlistValue::dictionary(
        { { QStringLiteral("SnapshotState"), PlistValue::string("finished") } });
    ASSERT_TRUE(PropertyList::writeFile(path, status, PropertyList::Format::binary));
    const auto read = PropertyList::readFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, status);
    // Lookups can be chained without checks: a missing key and an index into a text both give a
    // none value, and a getter of the wrong type gives an empty optional.
    EXPECT_TRUE((*read)["Nope"].isNone());
    EXPECT_TRUE((*read)["SnapshotState"][0].isNone());
    EXPECT_FALSE((*read)["SnapshotState"].toBool().has_value());
    // Writing does not create missing parent folders; it reports failure.
    EXPECT_FALSE(PropertyList::writeFile(
        dir.filePath("no/such/folder/x.plist"), status, PropertyList::Format::xml));
}

TEST(PropertyListLimits, SharedObjectsCountOncePerReference)
{
    // 4 levels: 15 arrays and 16 references to the one leaf, 31 values and 16 × 3 bytes.
    const QByteArray list = doublingList(4, BinaryListWriter::ascii("lol"));
    struct Case {
        const char* what;
        PropertyList::Limits limits;
        bool readable;
    };
    // The limits stand in the order depth, values, bytes. The first case meets all three exactly,
    // and each other case lowers one of them by 1, so a check that is off by one fails here. The
    // leaf adds no level: four nested arrays fit a depth of 4.
    const Case cases[] = {
        { "every limit met exactly", { 4, 31, 48 }, true },
        { "one value too many", { 4, 30, 48 }, false },
        { "one byte too many", { 4, 31, 47 }, false },
        { "one level too deep", { 3, 31, 48 }, false },
    };
    for (const Case& c : cases) {
        // The measurement and the reader have to agree, so both are asked about the same bytes and
        // limits.
        EXPECT_EQ(PropertyList::fitsLimits(list, c.limits), c.readable) << c.what;
        const auto root = PropertyList::fromBytes(list, c.limits);
        ASSERT_EQ(root.has_value(), c.readable) << c.what;
        if (!root)
            continue;
        EXPECT_EQ(countValues(*root), 31) << c.what;
        // Follows one of the 16 paths, turning right, left, right, left, to show that the shared
        // leaf is present at the end of it.
        EXPECT_EQ(root->items()[1].items()[0].items()[1].items()[0].toString(), u"lol") << c.what;
    }
}

TEST(PropertyListLimits, ASmallListThatExpandsBeyondTheLimitsIsUnreadable)
{
    struct Case {
        const char* what;
        QByteArray list;
    };
    // The first case breaks the limits by its number of values. The second keeps that number
    // small, 2,047 arrays and 2,048 leaves, so the bytes have to be counted as well. Both must be
    // refused without being expanded.
    const Case cases[] = {
        // 2^40 copies of three letters from a few hundred bytes.
        { "values", doublingList(40, BinaryListWriter::ascii("lol")) },
        // 2^11 copies of 64 KiB: 128 MiB of data in only 4,095 values.
        { "bytes", doublingList(11, BinaryListWriter::data(QByteArray(64 * 1024, 'x'))) },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PropertyList::fromBytes(c.list).has_value()) << c.what;
        EXPECT_FALSE(PropertyList::fitsLimits(c.list, {})) << c.what;
    }
    // The list takes 408 bytes: 8 of header, 40 arrays of 5, a leaf of 4, 41 offsets of 4 and the
    // trailer of 32.
    EXPECT_LT(cases[0].list.size(), 512);
}

TEST(PropertyListLimits, NestingIsBoundedInBothForms)
{
    struct Case {
        const char* what;
        QByteArray list;
        bool readable;
    };
    // Default limits, the same that fromBytes applies when it is given none, so the cases follow
    // along if the default depth changes.
    const PropertyList::Limits limits;
    const Case cases[] = {
        { "binary at the limit", nestedBinaryList(limits.depth), true },
        { "binary one deeper", nestedBinaryList(limits.depth + 1), false },
        { "binary 50,000 deep", nestedBinaryList(50'000), false },
        { "XML at the limit", nestedXmlList(limits.depth), true },
        { "XML one deeper", nestedXmlList(limits.depth + 1), false },
        { "XML 50,000 deep", nestedXmlList(50'000), false },
        // Markup that does not nest cannot be measured, so it is not read.
        { "XML closed by the wrong name", "<plist><array><dict></array></dict></plist>", false },
        { "XML nesting inside a comment or character data counts for nothing",
            "<plist><array><!-- <array><array> --><string><![CDATA[<array>]]></string></array>"
            "</plist>",
            true },
    };
    for (const Case& c : cases) {
        const auto root = PropertyList::fromBytes(c.list);
        EXPECT_EQ(root.has_value(), c.readable) << c.what;
    }
    const auto deepest = PropertyList::fromBytes(nestedXmlList(limits.depth));
    ASSERT_TRUE(deepest.has_value());
    // Each array holds just the next one, so the number of values equals the depth; a smaller
    // count would mean that levels were dropped in reading.
    EXPECT_EQ(countValues(*deepest), limits.depth);
}

TEST(PropertyListLimits, TextWithANulCharacterNeverReachesACStringGetter)
{
    // In all three lists the two strings are added first and the dictionary last, so the
    // dictionary is object 2 and is passed to bytes() as the root.
    BinaryListWriter value;
    const int valueKey = value.add(BinaryListWriter::ascii("name"));
    // The length of 3 is given because a string built from the bare literal would stop at U+0000.
    const int withNul = value.add(BinaryListWriter::utf16(std::u16string(u"x\u0000y", 3)));
    value.add(BinaryListWriter::dictionary({ valueKey }, { withNul }));

    BinaryListWriter key;
    const int keyWithNul = key.add(BinaryListWriter::utf16(std::u16string(u"a\u0000b", 3)));
    const int plain = key.add(BinaryListWriter::ascii("x"));
    key.add(BinaryListWriter::dictionary({ keyWithNul }, { plain }));

    BinaryListWriter asciiKey;
    const int asciiKeyWithNul = asciiKey.add(BinaryListWriter::ascii(QByteArray("a\0b", 3)));
    const int other = asciiKey.add(BinaryListWriter::ascii("x"));
    asciiKey.add(BinaryListWriter::dictionary({ asciiKeyWithNul }, { other }));

    const auto root = PropertyList::fromBytes(value.bytes(2));
    ASSERT_TRUE(root.has_value());
    // A value keeps its U+0000 and the characters after it, while a key with one makes the whole
    // list unreadable, whether it is stored as UTF-16 or as ASCII.
    EXPECT_EQ((*root)["name"].toString(), QStringView(u"x\u0000y", 3).toString());

    EXPECT_FALSE(PropertyList::fromBytes(key.bytes(2)).has_value());
    EXPECT_FALSE(PropertyList::fromBytes(asciiKey.bytes(2)).has_value());
    // The length of 35 covers the whole markup, including the zero byte in the middle that would
    // otherwise end it.
    EXPECT_FALSE(PropertyList::fromBytes(QByteArray("<plist><string>x\0y</string></plist>", 35))
                     .has_value());
}

TEST(PropertyListLimits, ListsThatCannotBeMeasuredAreUnreadable)
{
    // Two arrays that hold each other: following the references would never come to an end.
    BinaryListWriter cycle;
    cycle.add(BinaryListWriter::array({ 1 }));
    cycle.add(BinaryListWriter::array({ 0 }));
    BinaryListWriter outOfRange;
    // The list has one object, index 0, so reference 7 points past the offset table.
    outOfRange.add(BinaryListWriter::array({ 7 }));
    BinaryListWriter tooLong;
    // Marker 0x5F announces a text whose length follows, and 0x13 an integer of eight bytes. Those
    // are seven 0xFF and the 'x', 0x78: close to 2^64 unsigned and -136 signed. Adding it to a
    // position would overflow, so the length has to be checked before it is used.
    tooLong.add(QByteArray(1, char(0x5F)) + char(0x13) + QByteArray(7, '\xFF') + 'x');

    for (const QByteArray& list : { cycle.bytes(), outOfRange.bytes(), tooLong.bytes() }) {
        EXPECT_FALSE(PropertyList::fitsLimits(list, {}));
        EXPECT_FALSE(PropertyList::fromBytes(list).has_value());
    }
}

// Markup the limits once read differently from libplist: a processing instruction closed by
// "<?>" hid what followed it up to the next "?>", and a quoted ">" ended a tag early, so an
// element libplist opens counted as empty. Either let a list nest without bound.
TEST(PropertyListLimits, MarkupReadDifferentlyNeverHidesNestingOrValues)
{
    const PropertyList::Limits limits;
    const int deep = 50'000;
    const QByteArray closing = QByteArray("</array>").repeated(deep);
    struct Case {
        const char* what;
        QByteArray list;
    };
    // The first two cases nest 50,000 arrays and must fail on depth. The third is flat, with one
    // element more than the value limit allows, so it must fail on the count.
    const Case cases[] = {
        { "nesting after <?>",
            "<plist><?>" + QByteArray("<array>").repeated(deep) + closing + "<?x?></plist>" },
        { "nesting in tags with a quoted '/>'",
            "<plist>" + QByteArray("<array \"/>\">").repeated(deep) + closing + "</plist>" },
        { "values after <?>",
            "<plist><?><array>" + QByteArray("<true/>").repeated(limits.values + 1)
                + "</array><?x?></plist>" },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PropertyList::fitsLimits(c.list, limits)) << c.what;
        EXPECT_FALSE(PropertyList::fromBytes(c.list).has_value()) << c.what;
    }

    // The same markup within the limits reads as libplist reads it.
    const QByteArray shallow
        = "<plist><?><array><array \"/>\"><string>a</string></array><true/></array></plist>";
    const auto root = PropertyList::fromBytes(shallow);
    ASSERT_TRUE(root.has_value());
    // Two items show that the quoted "/>" did not end the inner tag: the inner array holds the
    // string, and the true element after it belongs to the outer one.
    ASSERT_EQ(root->items().size(), 2u);
    EXPECT_EQ(root->items()[0][0].toString(), u"a");
    EXPECT_EQ(root->items()[1].toBool(), true);
}

// libplist hands dates out as 32-bit seconds from 2001, so anything after 2069 read as 1932.
TEST(PropertyList, DatesFarFromTheReferenceAreReadAndWrittenWhole)
{
    // The dates lie outside what 32-bit seconds can hold. 2^31 seconds from 2001 run out in
    // January 2069, and 1901-12-13 20:45:51 is one second before the earliest signed 32-bit time
    // counted from 1970.
    const QDateTime dates[] = { utc(4001, 1, 1, 0, 0, 0), utc(2070, 6, 1, 12, 0, 0),
        utc(1901, 12, 13, 20, 45, 51), utc(1066, 10, 14, 9, 0, 0) };
    for (const QDateTime& date : dates) {
        const QByteArray xml
            = "<plist><date>" + date.toString(Qt::ISODate).toUtf8() + "</date></plist>";
        const auto read = PropertyList::fromBytes(xml);
        ASSERT_TRUE(read.has_value()) << xml.constData();
        EXPECT_EQ(read->toDate(), date) << xml.constData();
        // The list written here is built from the date itself, so writing is checked separately
        // from the XML reading above.
        for (const auto format : { PropertyList::Format::xml, PropertyList::Format::binary }) {
            const auto again
                = PropertyList::fromBytes(PropertyList::toBytes(PlistValue::date(date), format));
            ASSERT_TRUE(again.has_value()) << xml.constData();
            EXPECT_EQ(again->toDate(), date) << xml.constData();
        }
    }
}
