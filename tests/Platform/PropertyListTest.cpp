#include "Platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using Platform::PlistValue;
namespace PropertyList = Platform::PropertyList;

namespace
{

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
    const PlistValue& serial = (*root)["Serial"];
    EXPECT_TRUE(serial.isLargeUnsigned());
    EXPECT_EQ(serial.toUInt64(), std::numeric_limits<quint64>::max());
    EXPECT_FALSE(serial.toInt64().has_value());
    const PlistValue& size = (*root)["Installed Applications"][1]["Size"];
    EXPECT_FALSE(size.isLargeUnsigned());
    EXPECT_FALSE(size.toUInt64().has_value());

    for (const auto format : { PropertyList::Format::xml, PropertyList::Format::binary }) {
        const auto again = PropertyList::fromBytes(PropertyList::toBytes(*root, format));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ((*again)["Serial"].toUInt64(), std::numeric_limits<quint64>::max());
        EXPECT_EQ((*again)["Installed Applications"][1]["Size"].toInt64(), -42);
    }
}

TEST(PropertyList, BinaryAndXmlRoundTripsGiveTheSameValue)
{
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
        EXPECT_EQ(bytes.startsWith("bplist00"), format == PropertyList::Format::binary);
        const auto again = PropertyList::fromBytes(bytes);
        ASSERT_TRUE(again.has_value());
        // Dates before the 2001 reference and keys with Polish letters survive both forms.
        EXPECT_EQ((*again)["when"].toDate(), utc(1999, 12, 31, 23, 59, 58));
        EXPECT_EQ((*again)["zażółć"].toString(), QStringLiteral("gęślą jaźń"));
        EXPECT_EQ((*again)["list"].items().size(), 3u);
        EXPECT_EQ((*again)["empty"].type(), PlistValue::Type::dictionary);
        EXPECT_EQ((*again)["big"].toUInt64(), 9'300'000'000'000'000'000ULL);
        EXPECT_EQ((*again)["bytes"].toData(), QByteArray("\0\x01", 2));
    }
}

TEST(PropertyList, FilesThatAreNotPropertyListsGiveNothing)
{
    QTemporaryDir dir;
    const QString truncated = dir.filePath("Info.plist");
    QFile file(truncated);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(deviceInfoXml.left(deviceInfoXml.size() / 2));
    file.close();

    EXPECT_FALSE(PropertyList::readFile(truncated).has_value());
    EXPECT_FALSE(PropertyList::readFile(dir.filePath("missing.plist")).has_value());
    EXPECT_FALSE(PropertyList::fromBytes("bplist00garbage").has_value());
    EXPECT_FALSE(PropertyList::fromBytes({}).has_value());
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
    EXPECT_TRUE((*read)["Nope"].isNone());
    EXPECT_TRUE((*read)["SnapshotState"][0].isNone());
    EXPECT_FALSE((*read)["SnapshotState"].toBool().has_value());
    EXPECT_FALSE(PropertyList::writeFile(
        dir.filePath("no/such/folder/x.plist"), status, PropertyList::Format::xml));
}
