#pragma once

#include "Platform/SmcKeyData.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <vector>

namespace Platform
{

// Keys with their types and values, answering the controller's exchange as the controller
// does: key info, read and key by index, with "#KEY" giving the number of keys. The Linux
// controller builds one from the kernel's sensors; tests build one modelled on a Mac.
class SmcKeyTable
{
public:
    // `key` and `type` are four characters ("TC0P", "sp78", "ui8 "); a later entry of the
    // same key replaces the earlier one's value. At most 32 value bytes are kept.
    void add(QByteArrayView key, QByteArrayView type, const QByteArray& value);
    // A "flt " value: a 32-bit float in little-endian order.
    void addFloat(QByteArrayView key, float value);

    bool isEmpty() const { return entries_.empty(); }
    qsizetype count() const { return qsizetype(entries_.size()); }
    bool contains(QByteArrayView key) const { return byKey_.contains(smcCode(key)); }

    // The reply to one request; none where the controller refuses the exchange (a key index
    // past the end, an unknown command). An unknown key's info has a data size of 0.
    std::optional<SmcKeyData> answer(const SmcKeyData& request) const;

private:
    struct Entry {
        quint32 key = 0;
        quint32 type = 0;
        QByteArray value;
    };
    std::optional<const Entry*> find(quint32 key) const;

    std::vector<Entry> entries_;
    QHash<quint32, std::size_t> byKey_;
};

} // namespace Platform
