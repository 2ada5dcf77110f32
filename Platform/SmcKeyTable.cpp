/*
 * Keeps the keys in a vector, in the order they were first added, with a hash from packed key to
 * position, and answers requests from the two. Entries are replaced in place and never removed, so
 * a key's index holds for the life of the table. "#KEY" is made up afresh for each request from
 * the number of entries.
 */
#include "Platform/SmcKeyTable.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Platform
{

namespace
{

const quint32 keyCountKey = smcCode("#KEY");
// Readable, the attribute a Mac gives its sensor keys.
constexpr quint32 readableAttribute = 0x80;
// The controller's own answer to a key it does not know.
constexpr quint8 keyNotFound = 132;

} // namespace

void SmcKeyTable::add(QByteArrayView key, QByteArrayView type, const QByteArray& value)
{
    // The cut to 32 bytes is what lets answer() copy a value without a check: 48 + 32 is the end
    // of the 80-byte record.
    Entry entry { smcCode(key), smcCode(type), value.left(SmcKeyData::valueCapacity) };
    if (const auto at = byKey_.constFind(entry.key); at != byKey_.cend()) {
        entries_[*at] = std::move(entry);
        return;
    }
    // Inserted before the push, while size() is still the position the entry will get.
    byKey_.insert(entry.key, entries_.size());
    entries_.push_back(std::move(entry));
}

void SmcKeyTable::addFloat(QByteArrayView key, float value)
{
    QByteArray bytes(4, '\0');
    // 45.5 is 0x42360000 and is stored as 00 00 36 42.
    qToLittleEndian(value, bytes.data());
    add(key, "flt ", bytes);
}

// The pointer leads into the vector, so it holds only until the next add().
std::optional<const SmcKeyTable::Entry*> SmcKeyTable::find(quint32 key) const
{
    const auto at = byKey_.constFind(key);
    if (at == byKey_.cend())
        return std::nullopt;
    return &entries_[*at];
}

std::optional<SmcKeyData> SmcKeyTable::answer(const SmcKeyData& request) const
{
    SmcKeyData reply;
    reply.setKey(request.key());
    // Lives to the end of the call because `entry` may point at it. Unlike the floats, the count
    // is big-endian: three keys give 00 00 00 03.
    Entry count { keyCountKey, smcCode("ui32"), QByteArray(4, '\0') };
    qToBigEndian(quint32(entries_.size()), count.value.data());
    const auto entry = request.key() == keyCountKey ? std::optional(&count) : find(request.key());

    switch (request.command()) {
    case SmcKeyData::keyInfo:
        if (!entry) {
            reply.setResult(keyNotFound);
            return reply;
        }
        reply.setDataSize(quint32((*entry)->value.size()));
        reply.setDataType((*entry)->type);
        reply.setAttributesWord(readableAttribute);
        return reply;
    case SmcKeyData::readKey:
        if (!entry) {
            reply.setResult(keyNotFound);
            return reply;
        }
        // A read fills in neither size nor type; those come from the key info request.
        std::memcpy(reply.value(), (*entry)->value.constData(), (*entry)->value.size());
        return reply;
    case SmcKeyData::keyByIndex:
        if (request.index() >= entries_.size())
            return std::nullopt;
        reply.setKey(entries_[request.index()].key);
        return reply;
    default:
        return std::nullopt;
    }
}

} // namespace Platform
