/*
 * Checks the conversions that turn loosely typed tool output into booleans, numbers and disk
 * details. The readers take a property list value of whatever type and return an empty optional
 * when it cannot be read exactly as their rules demand. Counter lookups build on such numbers and
 * also join values split into two halves. The report tests feed JSON, converted to the same value
 * type, into a map of details keyed by device name, first through direct merges and then through
 * the loader that asks the tools.
 */
#include "Services/Health/DiskHealthValues.h"
#include "Services/Health/ProfilerDiskDetails.h"

#include "support/FakeDiskTools.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace
{

using namespace DiskHealthValues;
using Platform::PlistValue;

PlistValue text(const char* value)
{
    return PlistValue::string(QString::fromUtf8(value));
}

TEST(DiskHealthValuesTest, YesNoWordsInAnyCaseButUntrimmed)
{
    // English and Polish words are understood, and real booleans pass straight through. Numbers
    // are refused in both forms, so neither "1" nor the integer 1 means yes.
    const std::pair<PlistValue, std::optional<bool>> cases[] = {
        { text("Yes"), true },
        { text("TAK"), true },
        { text("true"), true },
        { text("No"), false },
        { text("nie"), false },
        { text("FALSE"), false },
        { text(" yes"), std::nullopt },
        { text("1"), std::nullopt },
        { PlistValue::boolean(true), true },
        { PlistValue::boolean(false), false },
        { PlistValue::integer(1), std::nullopt },
        { PlistValue(), std::nullopt },
    };
    // The message shows the value as text, or "?" when it has no text form, since the rows of the
    // table carry no names.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(boolFromYesNo(value), expected) << value.toString().value_or("?").toStdString();
}

TEST(DiskHealthValuesTest, SignedNumbersFromIntegersWholeRealsAndDigitsOfText)
{
    // For text, the ASCII digits are gathered and everything else is skipped, so the sign of "-5"
    // and the point of "12.5" are lost, giving 5 and 125. Real numbers are stricter: 12.5 is
    // refused, not rounded. The limit is the signed range, which 2^63 exceeds by one, both as a
    // number and as text.
    const std::pair<PlistValue, std::optional<qint64>> cases[] = {
        { PlistValue::integer(-42), -42 },
        { PlistValue::unsignedInteger(quint64(1) << 63), std::nullopt },
        { PlistValue::real(12.0), 12 },
        { PlistValue::real(12.5), std::nullopt },
        { PlistValue::real(1e19), std::nullopt },
        { text("1,234"), 1234 },
        { text("-5"), 5 },
        { text("12.5"), 125 },
        { text(" 7 h "), 7 },
        { text("abc"), std::nullopt },
        { text(""), std::nullopt },
        { text("9223372036854775808"), std::nullopt },
        { text("٣"), std::nullopt }, // an Arabic-Indic digit is a number, not an ASCII digit
        { text("²"), std::nullopt },
        { PlistValue::boolean(true), std::nullopt },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(intFromAny(value), expected) << value.toString().value_or("?").toStdString();
}

TEST(DiskHealthValuesTest, UnsignedNumbersAlsoFromHexadecimalText)
{
    // The top of the range is 2^64 - 1, and the real number 18446744073709551616.0 is the first
    // value past it. A 0x prefix commits to hexadecimal: "0x" alone and "0xZZ" are empty and do
    // not fall back to gathering digits, which would find a 0 in both.
    const std::pair<PlistValue, std::optional<quint64>> cases[] = {
        { PlistValue::integer(7), 7u },
        { PlistValue::integer(-1), std::nullopt },
        { PlistValue::unsignedInteger(18'446'744'073'709'551'615u), 18'446'744'073'709'551'615u },
        { PlistValue::real(4096.0), 4096u },
        { PlistValue::real(-1.0), std::nullopt },
        { PlistValue::real(18446744073709551616.0), std::nullopt },
        { text("0x1F4"), 500u },
        { text("0X1f4"), 500u },
        { text("  0x10\n"), 16u },
        { text("0x"), std::nullopt },
        { text("0xZZ"), std::nullopt },
        { text("0x1FFFFFFFFFFFFFFFF"), std::nullopt },
        { text(" 1,234 "), 1234u },
        { text("18446744073709551616"), std::nullopt },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(uintFromAny(value), expected) << value.toString().value_or("?").toStdString();
}

TEST(DiskHealthValuesTest, SplitCountersJoinTheirHalves)
{
    // This lookup is given the counter dictionary itself, unlike the signed one at the end of the
    // test, which starts from the whole information dictionary.
    auto counter = [](PlistValue::Dictionary smart) {
        return smartUIntValue(
            PlistValue::dictionary(std::move(smart)), QStringLiteral("POWER_ON_HOURS"));
    };
    // The _1 half is the upper one: 1 * 4,294,967,296 + 5 = 4,294,967,301.
    EXPECT_EQ(counter({ { "POWER_ON_HOURS_0", PlistValue::integer(5) },
                  { "POWER_ON_HOURS_1", PlistValue::integer(1) } }),
        4'294'967'301u);
    // An unsplit counter wins over its halves.
    EXPECT_EQ(counter({ { "POWER_ON_HOURS", PlistValue::integer(9) },
                  { "POWER_ON_HOURS_0", PlistValue::integer(5) } }),
        9u);
    // A missing lower half counts as 0, so the upper half alone gives 2 * 2^32. A half of 2^32 or
    // more is refused in either position, since it would spill into the other one.
    EXPECT_EQ(counter({ { "POWER_ON_HOURS_1", PlistValue::integer(2) } }), 8'589'934'592u);
    EXPECT_EQ(
        counter({ { "POWER_ON_HOURS_0", PlistValue::integer(4'294'967'296LL) } }), std::nullopt);
    EXPECT_EQ(
        counter({ { "POWER_ON_HOURS_1", PlistValue::integer(4'294'967'296LL) } }), std::nullopt);
    // An upper half of 2^31 would make 2^63. That fits an unsigned number but not a signed one, so
    // the joined value is refused. The next case is the largest accepted, 2^63 - 1.
    EXPECT_EQ(
        counter({ { "POWER_ON_HOURS_1", PlistValue::integer(2'147'483'648LL) } }), std::nullopt);
    EXPECT_EQ(counter({ { "POWER_ON_HOURS_1", PlistValue::integer(2'147'483'647LL) },
                  { "POWER_ON_HOURS_0", PlistValue::integer(4'294'967'295LL) } }),
        9'223'372'036'854'775'807u);
    EXPECT_EQ(counter({}), std::nullopt);

    // The signed reading needs the nested dictionary and the signed range.
    EXPECT_EQ(smartIntValue(PlistValue::dictionary({ { smartDictionaryKey,
                                PlistValue::dictionary({ { "X", PlistValue::integer(3) } }) } }),
                  QStringLiteral("X")),
        3);
    EXPECT_EQ(smartIntValue(PlistValue::dictionary(
                                { { smartDictionaryKey, PlistValue::unsignedInteger(3) } }),
                  QStringLiteral("X")),
        std::nullopt);
    EXPECT_EQ(smartIntValue(PlistValue::dictionary({ { smartDictionaryKey,
                                PlistValue::dictionary({ { "X",
                                    PlistValue::unsignedInteger(quint64(1) << 63) } }) } }),
                  QStringLiteral("X")),
        std::nullopt);
}

// Wraps the value under "v" so that a test can pass a plain string as easily as an object or an
// array.
PlistValue json(const char* text)
{
    return fromJson(QJsonDocument::fromJson(text).object().value(QStringLiteral("v")));
}

TEST(DiskHealthValuesTest, ReportsFoldEveryNamedDeviceAtAnyDepth)
{
    ProfilerDetailsMap details;
    ProfilerDetails::merge(json(R"({"v": [{"_name": "Controller", "_items": [
        {"_name": "  Fast Disk  ", "bsd_name": "disk0", "spnvme_trim_support": "Yes",
         "power_on_hours": "1,234", "serial_number": "  SN1 \n", "revision": "R1",
         "volumes": [{"bsd_name": "disk0s1", "_name": "Data", "trim": "nie"}]},
        {"bsd_name": "disk1", "device_serial": "   ", "serial_num": "SN2",
         "device_model": "", "spnvme_power_on_hours": 12.0}]}]})"),
        details);
    // disk0, its volume disk0s1 and disk1. The controller has a name but no bsd_name, so it gets
    // no entry and serves as a way down to its items.
    ASSERT_EQ(details.size(), 3);
    // Texts are trimmed, and _name stands in for the model when no device_model is given.
    EXPECT_EQ(details[QStringLiteral("disk0")],
        (ProfilerDiskDetails { QStringLiteral("SN1"), QStringLiteral("Fast Disk"),
            QStringLiteral("R1"), true, 1234 }));
    EXPECT_EQ(details[QStringLiteral("disk0s1")].trimSupport, false);
    // A blank device_serial does not end the search, so serial_num supplies SN2. An empty
    // device_model leaves the model unset.
    EXPECT_EQ(details[QStringLiteral("disk1")],
        (ProfilerDiskDetails {
            QStringLiteral("SN2"), std::nullopt, std::nullopt, std::nullopt, 12 }));

    // A later report replaces what it gives and keeps what it does not.
    ProfilerDetails::merge(json(R"({"v": {"bsd_name": "disk0", "device_model": "SATA Name",
        "spsata_trim_support": "No"}})"),
        details);
    // Model and trim support come from the second report; serial number, revision and hours are
    // left from the first.
    EXPECT_EQ(details[QStringLiteral("disk0")],
        (ProfilerDiskDetails { QStringLiteral("SN1"), QStringLiteral("SATA Name"),
            QStringLiteral("R1"), false, 1234 }));
    ProfilerDetails::merge(json(R"({"v": "disk9"})"), details);
    ProfilerDetails::merge(json(R"({"v": {"bsd_name": 7}})"), details);
    // Neither a bare string nor a numeric bsd_name has created an entry.
    EXPECT_EQ(details.size(), 3);
}

TEST(DiskHealthValuesTest, AReportThatIsNoJsonObjectAddsNothing)
{
    FakeDiskTools tools;
    tools.answer(QStringLiteral("/usr/sbin/system_profiler SPNVMeDataType -json"), "");
    tools.answer(QStringLiteral("/usr/sbin/system_profiler SPSerialATADataType -json"),
        R"({"SPSerialATADataType": [{"_items": [{"bsd_name": "disk0", "device_serial": "S"}]}],
            "SPNVMeDataType": [{"bsd_name": "disk7"}]})");
    // Each report is read only under the key of the type it was asked for. The NVMe section inside
    // the SATA answer is ignored, so disk7 does not show up.
    const ProfilerDetailsMap details = ProfilerDetails::load(tools);
    EXPECT_EQ(details.keys(), QList<QString> { QStringLiteral("disk0") });

    FakeDiskTools arrays;
    arrays.answer(QStringLiteral("/usr/sbin/system_profiler SPNVMeDataType -json"),
        "[{\"bsd_name\": \"disk0\"}]");
    EXPECT_TRUE(ProfilerDetails::load(arrays).isEmpty());
    // An unusable first report does not stop the loader from asking for the second.
    EXPECT_EQ(arrays.questions().size(), 2);
}

} // namespace
