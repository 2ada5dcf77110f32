#include "Platform/PropertyList.h"

#include "Platform/Descriptor.h"
#include "Platform/PropertyListLimits.h"

#include <QFile>
#include <QSaveFile>
#include <QTimeZone>

#include <plist/plist.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct NodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

Node parse(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int32_t>::max())
        return nullptr;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    return Node(root);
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
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return PlistValue::date(referenceDate().addMSecs(qint64(seconds) * 1000 + micros / 1000));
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
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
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
    default:
        return PlistValue();
    }
}

plist_t largeUnsignedNode(quint64 value)
{
    // Only the text reader marks an integer as unsigned, so the node is made from text.
    const QByteArray xml
        = "<plist version=\"1.0\"><integer>" + QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &node);
    return node;
}

plist_t toNode(const PlistValue& value)
{
    switch (value.type()) {
    case PlistValue::Type::boolean:
        return plist_new_bool(*value.toBool() ? 1 : 0);
    case PlistValue::Type::integer:
        if (value.isLargeUnsigned())
            return largeUnsignedNode(*value.toUInt64());
        return plist_new_uint(static_cast<uint64_t>(*value.toInt64()));
    case PlistValue::Type::real:
        return plist_new_real(*value.toDouble());
    case PlistValue::Type::string:
        return plist_new_string(value.toString()->toUtf8().constData());
    case PlistValue::Type::date: {
        const qint64 ms = referenceDate().msecsTo(*value.toDate());
        const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(
            static_cast<int32_t>(seconds), static_cast<int32_t>((ms - seconds * 1000) * 1000));
    }
    case PlistValue::Type::data: {
        const QByteArray bytes = *value.toData();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case PlistValue::Type::array: {
        plist_t node = plist_new_array();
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
    return plist_new_string("");
}

const PlistValue& noneValue()
{
    static const PlistValue none;
    return none;
}

} // namespace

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
    if (type_ != Type::integer || (!unsigned_ && static_cast<qint64>(bits_) < 0))
        return std::nullopt;
    return bits_;
}

std::optional<double> PlistValue::toDouble() const
{
    if (type_ == Type::real)
        return real_;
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
    if (!fitsLimits(bytes, limits))
        return std::nullopt;
    const Node root = parse(bytes);
    if (!root)
        return std::nullopt;
    return fromNode(static_cast<plist_t>(root.get()), limits.depth);
}

std::optional<PlistValue> readFile(const QString& path)
{
    return readFile(QFile::encodeName(path));
}

std::optional<PlistValue> readFile(const QByteArray& path)
{
    // Opened without blocking and read only when it is a regular file: a FIFO or a device
    // where a property list is expected would otherwise hold the reader for ever.
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return std::nullopt;
    struct stat facts {
    };
    if (::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    const Limits limits;
    // One byte more than the limit is enough to tell a file that is too large.
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() <= limits.bytes) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    if (bytes.size() > limits.bytes)
        return std::nullopt;
    return fromBytes(bytes, limits);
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
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace PropertyList

} // namespace Platform
