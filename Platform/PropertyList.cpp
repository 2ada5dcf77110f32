/*
 * Converts property lists between bytes or files and trees of PlistValue, with libplist doing the
 * parsing and the writing. Reading goes from readFile to fromBytes, which has a libplist tree
 * built within the limits and lets fromNode copy it into values. Writing goes the other way, from
 * toNode through toBytes to writeFile. Dates and integers above the signed range take a detour
 * through a serialized form in both directions. A PlistValue holds a type and a field for each
 * kind of content, and its getters check the type before they answer.
 */
#include "Platform/PropertyList.h"

#include "Platform/PropertyListTree.h"
#include "Platform/RegularFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace Platform
{

namespace
{

// Property-list dates count seconds from the first moment of 2001 in UTC.
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

// Frees the whole tree under the node, so a Node may hold only a root: a node inside a container
// belongs to that container.
struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// libplist keeps a date as seconds in a double but hands it out and takes it in as 32-bit
// seconds, which run out in 2038 and wrap after 2069; its binary form holds the double whole,
// big-endian after the object's marker, so a date goes through that form instead.
constexpr qsizetype binaryHeader = 8;
constexpr quint8 dateMarker = 0x33;

std::optional<double> dateSeconds(plist_t node)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    std::optional<double> seconds;
    // Written out alone, the date is the first object after the header: the marker at offset 8 and
    // the double at 9 to 16, hence at least 17 bytes.
    if (bytes != nullptr && length >= binaryHeader + 9
        && quint8(bytes[binaryHeader]) == dateMarker) {
        quint64 bits = 0;
        for (qsizetype i = 1; i <= 8; ++i)
            bits = (bits << 8) | quint8(bytes[binaryHeader + i]);
        seconds = std::bit_cast<double>(bits);
    }
    plist_to_bin_free(bytes);
    return seconds;
}

// The inverse of dateSeconds: it puts a complete binary list around one date and has libplist
// parse it. The caller owns the node, which is null when the parse fails.
plist_t dateNode(double seconds)
{
    const auto bigEndian = [](quint64 value, int size) {
        QByteArray bytes(size, '\0');
        for (int i = size - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    };
    // One object, the date, at the offset the one-byte table names.
    QByteArray list = QByteArray("bplist00") + char(dateMarker)
        + bigEndian(std::bit_cast<quint64>(seconds), 8) + char(binaryHeader);
    // The 32-byte trailer: six zero bytes, the sizes of an offset and of a reference, then the
    // object count 1, the top object 0 and the place of the table, 8 + 9 = 17.
    list += QByteArray(6, '\0') + char(1) + char(1) + bigEndian(1, 8) + bigEndian(0, 8)
        + bigEndian(quint64(binaryHeader + 9), 8);
    plist_t node = nullptr;
    plist_from_bin(list.constData(), uint32_t(list.size()), &node);
    return node;
}

QString takeString(char* text)
{
    const QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

// libplist keeps every integer as 64 bits and marks the unsigned ones above the signed range
// only in its text form, so that form decides whether the top bit means a sign.
bool isNegativeInteger(plist_t node)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    const bool negative = xml != nullptr && QByteArray(xml, length).contains("<integer>-");
    plist_to_xml_free(xml);
    return negative;
}

// Containers deeper than depth give nothing; the limits were checked on the bytes already,
// so this only keeps the recursion bounded whatever libplist built.
std::optional<PlistValue> fromNode(plist_t node, int depth)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return PlistValue::boolean(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The getter gives the bare 64 bits, in which 18446744073709551615 and -1 look alike. Only
        // values with the top bit set need the costlier look at the text form.
        if (value > static_cast<uint64_t>(std::numeric_limits<qint64>::max())
            && !isNegativeInteger(node))
            return PlistValue::unsignedInteger(value);
        return PlistValue::integer(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue::real(value);
    }
    case PLIST_STRING: {
        // By its length: a U+0000 inside makes the C-string getter assert.
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        return PlistValue::string(QString::fromUtf8(value, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        // Clamped to some thirty million years either way, far inside what a date can hold.
        constexpr double farthest = 1e15;
        // A date that cannot be read counts as 0, the reference date. An infinity stops at the
        // bound, but clamp lets a NaN through, so that is caught before llround. At the bound,
        // 1e15 seconds make 1e18 milliseconds, below the 9.2e18 a qint64 can hold.
        const double seconds = std::clamp(dateSeconds(node).value_or(0), -farthest, farthest);
        return PlistValue::date(
            referenceDate().addMSecs(std::llround(std::isnan(seconds) ? 0 : seconds * 1000)));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray value(bytes, static_cast<qsizetype>(length));
        std::free(bytes);
        return PlistValue::data(value);
    }
    case PLIST_ARRAY: {
        // Here depth is the number of containers that may still open: with 1 left, an array of
        // numbers passes and an array inside it gives nothing. One refusal travels up through
        // every level and drops the whole list, not just the branch.
        if (depth <= 0)
            return std::nullopt;
        PlistValue::Array items;
        const uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = fromNode(plist_array_get_item(node, i), depth - 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue::array(std::move(items));
    }
    case PLIST_DICT: {
        if (depth <= 0)
            return std::nullopt;
        PlistValue::Dictionary entries;
        plist_dict_iter it = nullptr;
        // Nothing owns the iterator, so both ways out of the loop, the early return and the break,
        // have to free it.
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A null value marks the end. The key is freed here because takeString, which frees it
            // on the other turns, is not reached.
            if (value == nullptr) {
                std::free(key);
                break;
            }
            const QString name = takeString(key);
            auto item = fromNode(value, depth - 1);
            if (!item) {
                std::free(it);
                return std::nullopt;
            }
            entries.emplace_back(name, std::move(*item));
        }
        std::free(it);
        return PlistValue::dictionary(std::move(entries));
    }
    // A node type without a case above, a UID for one, becomes a none value and does not fail the
    // list.
    default:
        return PlistValue();
    }
}

// For values from 9223372036854775808 (2^63) up. The caller owns the node.
plist_t largeUnsignedNode(quint64 value)
{
    // Only the text reader marks an integer as unsigned, so the node is made from text.
    const QByteArray xml
        = "<plist version=\"1.0\"><integer>" + QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &node);
    return node;
}

// Builds a tree that the caller owns. The getters are dereferenced unchecked because each case has
// already matched the type its getter answers for.
plist_t toNode(const PlistValue& value)
{
    switch (value.type()) {
    case PlistValue::Type::boolean:
        return plist_new_bool(*value.toBool() ? 1 : 0);
    case PlistValue::Type::integer:
        // toInt64 gives nothing for these, so they must be handled before the line that
        // dereferences it.
        if (value.isLargeUnsigned())
            return largeUnsignedNode(*value.toUInt64());
        return plist_new_uint(static_cast<uint64_t>(*value.toInt64()));
    case PlistValue::Type::real:
        return plist_new_real(*value.toDouble());
    case PlistValue::Type::string:
        return plist_new_string(value.toString()->toUtf8().constData());
    case PlistValue::Type::date: {
        // Milliseconds become the fraction of the double: 1500 ms after the reference date is
        // written as 1.5.
        const plist_t node = dateNode(double(referenceDate().msecsTo(*value.toDate())) / 1000);
        return node != nullptr ? node : plist_new_date(0, 0);
    }
    case PlistValue::Type::data: {
        const QByteArray bytes = *value.toData();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case PlistValue::Type::array: {
        plist_t node = plist_new_array();
        // Appending hands the child over to the array, so freeing the root frees it too.
        for (const PlistValue& item : value.items())
            plist_array_append_item(node, toNode(item));
        return node;
    }
    case PlistValue::Type::dictionary: {
        plist_t node = plist_new_dict();
        for (const auto& [key, item] : value.entries())
            plist_dict_set_item(node, key.toUtf8().constData(), toNode(item));
        return node;
    }
    case PlistValue::Type::none:
        break;
    }
    // A none value gets a node as well, so the items after it in an array keep their indexes.
    return plist_new_string("");
}

// One shared value, so that operator[] can return a reference on a miss. It has no items or
// entries, so a chained lookup that misses early ends here again.
const PlistValue& noneValue()
{
    static const PlistValue none;
    return none;
}

} // namespace

// Each factory leaves the fields of other types at their defaults. The defaulted == compares them
// all, so a stray value in one would make equal values differ.
PlistValue PlistValue::boolean(bool value)
{
    PlistValue v;
    v.type_ = Type::boolean;
    v.bits_ = value ? 1 : 0;
    return v;
}

PlistValue PlistValue::integer(qint64 value)
{
    PlistValue v;
    v.type_ = Type::integer;
    v.bits_ = static_cast<quint64>(value);
    return v;
}

PlistValue PlistValue::unsignedInteger(quint64 value)
{
    PlistValue v;
    v.type_ = Type::integer;
    v.bits_ = value;
    // Set only above 9223372036854775807, so unsignedInteger(5) and integer(5) hold the same
    // fields and compare equal.
    v.unsigned_ = value > static_cast<quint64>(std::numeric_limits<qint64>::max());
    return v;
}

PlistValue PlistValue::real(double value)
{
    PlistValue v;
    v.type_ = Type::real;
    v.real_ = value;
    return v;
}

PlistValue PlistValue::string(const QString& value)
{
    PlistValue v;
    v.type_ = Type::string;
    v.string_ = value;
    return v;
}

PlistValue PlistValue::date(const QDateTime& value)
{
    PlistValue v;
    v.type_ = Type::date;
    v.date_ = value.toUTC();
    return v;
}

PlistValue PlistValue::data(const QByteArray& value)
{
    PlistValue v;
    v.type_ = Type::data;
    v.data_ = value;
    return v;
}

PlistValue PlistValue::array(Array items)
{
    PlistValue v;
    v.type_ = Type::array;
    v.items_ = std::move(items);
    return v;
}

PlistValue PlistValue::dictionary(Dictionary entries)
{
    PlistValue v;
    v.type_ = Type::dictionary;
    v.entries_ = std::move(entries);
    return v;
}

std::optional<bool> PlistValue::toBool() const
{
    if (type_ != Type::boolean)
        return std::nullopt;
    return bits_ != 0;
}

std::optional<qint64> PlistValue::toInt64() const
{
    if (type_ != Type::integer || unsigned_)
        return std::nullopt;
    return static_cast<qint64>(bits_);
}

std::optional<quint64> PlistValue::toUInt64() const
{
    // Without the unsigned mark a set top bit means a negative number, which has no answer here.
    // From 0 to 2^63 - 1 both integer getters answer.
    if (type_ != Type::integer || (!unsigned_ && static_cast<qint64>(bits_) < 0))
        return std::nullopt;
    return bits_;
}

std::optional<double> PlistValue::toDouble() const
{
    if (type_ == Type::real)
        return real_;
    // The mark decides how the bits are read: all ones give about 1.8e19 with it and -1 without.
    if (type_ == Type::integer)
        return unsigned_ ? double(bits_) : double(static_cast<qint64>(bits_));
    return std::nullopt;
}

std::optional<QString> PlistValue::toString() const
{
    if (type_ != Type::string)
        return std::nullopt;
    return string_;
}

std::optional<QDateTime> PlistValue::toDate() const
{
    if (type_ != Type::date)
        return std::nullopt;
    return date_;
}

std::optional<QByteArray> PlistValue::toData() const
{
    if (type_ != Type::data)
        return std::nullopt;
    return data_;
}

const PlistValue& PlistValue::operator[](const QString& key) const
{
    // A linear search in which the first of two equal keys wins. Other types have no entries and
    // fall through to none.
    for (const auto& [name, value] : entries_)
        if (name == key)
            return value;
    return noneValue();
}

const PlistValue& PlistValue::operator[](std::size_t index) const
{
    return index < items_.size() ? items_[index] : noneValue();
}

namespace PropertyList
{

std::optional<PlistValue> fromBytes(const QByteArray& bytes, const Limits& limits)
{
    const Node root(buildWithinLimits(bytes, limits));
    if (!root)
        return std::nullopt;
    // The values are copies, so they outlive the tree that root frees on return.
    return fromNode(static_cast<plist_t>(root.get()), limits.depth);
}

std::optional<PlistValue> readFile(const QString& path)
{
    return readFile(QFile::encodeName(path));
}

std::optional<PlistValue> readFile(const QByteArray& path)
{
    const Limits limits;
    // The same limits cap first the bytes read and then the list parsed from them.
    const std::optional<QByteArray> bytes = FileSystem::readRegularFile(path, limits.bytes);
    if (!bytes)
        return std::nullopt;
    return fromBytes(*bytes, limits);
}

QByteArray toBytes(const PlistValue& value, Format format)
{
    const Node root(toNode(value));
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::xml)
        plist_to_xml(static_cast<plist_t>(root.get()), &bytes, &length);
    else
        plist_to_bin(static_cast<plist_t>(root.get()), &bytes, &length);
    // Copied before the buffer goes back to the free function that matches its writer. Without a
    // buffer the result is empty.
    QByteArray result(bytes, static_cast<qsizetype>(length));
    if (format == Format::xml)
        plist_to_xml_free(bytes);
    else
        plist_to_bin_free(bytes);
    return result;
}

bool writeFile(const QString& path, const PlistValue& value, Format format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toBytes(value, format);
    // QSaveFile replaces the file at path only on commit. After a short write commit is skipped
    // and the temporary file is dropped, so the old content stays.
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace PropertyList

} // namespace Platform
