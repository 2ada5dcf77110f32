#pragma once

#include "Platform/PropertyListLimits.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace Platform
{

// One value of a property list, XML or binary. Dictionaries keep the order of the file, so
// a value read and written again comes out the same.
class PlistValue
{
public:
    enum class Type { none, boolean, integer, real, string, date, data, array, dictionary };
    using Array = std::vector<PlistValue>;
    using Dictionary = std::vector<std::pair<QString, PlistValue>>;

    PlistValue() = default;
    static PlistValue boolean(bool value);
    static PlistValue integer(qint64 value);
    // Values above the signed range stay unsigned; smaller ones are ordinary integers.
    static PlistValue unsignedInteger(quint64 value);
    static PlistValue real(double value);
    static PlistValue string(const QString& value);
    static PlistValue date(const QDateTime& value);
    static PlistValue data(const QByteArray& value);
    static PlistValue array(Array items);
    static PlistValue dictionary(Dictionary entries);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::none; }
    // True for an integer above the signed 64-bit range.
    bool isLargeUnsigned() const { return type_ == Type::integer && unsigned_; }

    // Each answers only for its own type (toDouble also for integers).
    std::optional<bool> toBool() const;
    std::optional<qint64> toInt64() const;
    std::optional<quint64> toUInt64() const;
    std::optional<double> toDouble() const;
    std::optional<QString> toString() const;
    std::optional<QDateTime> toDate() const;
    std::optional<QByteArray> toData() const;
    const Array& items() const { return items_; }
    const Dictionary& entries() const { return entries_; }

    // A missing key, an index out of range or the wrong type gives a none value.
    const PlistValue& operator[](const QString& key) const;
    const PlistValue& operator[](std::size_t index) const;

    bool operator==(const PlistValue& other) const = default;

private:
    Type type_ = Type::none;
    bool unsigned_ = false;
    quint64 bits_ = 0;
    double real_ = 0;
    QString string_;
    QDateTime date_;
    QByteArray data_;
    Array items_;
    Dictionary entries_;
};

namespace PropertyList
{

enum class Format { xml, binary };

// Nothing when the bytes are neither an XML nor a binary property list, or when the list
// would go beyond the limits once read.
std::optional<PlistValue> fromBytes(const QByteArray& bytes, const Limits& limits = {});
// Nothing when the file cannot be read, is not a property list or goes beyond the limits.
// Only a regular file is read (after links), and never with a wait: a FIFO gives nothing.
std::optional<PlistValue> readFile(const QString& path);
std::optional<PlistValue> readFile(const QByteArray& path);
QByteArray toBytes(const PlistValue& value, Format format);
// Written atomically; false when the file cannot be written.
bool writeFile(const QString& path, const PlistValue& value, Format format);

} // namespace PropertyList

} // namespace Platform
