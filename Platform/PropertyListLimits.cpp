#include "Platform/PropertyListTree.h"

#include <QByteArray>
#include <QThread>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace Platform::PropertyList
{

namespace
{

// What a tree (or a branch of it) would hold once built.
struct Measure {
    qint64 values = 0;
    qint64 bytes = 0;
    int depth = 0;
    bool holdsNul = false; // a string with U+0000 in it (only asked of keys)
};

bool exceeds(const Measure& m, const Limits& limits)
{
    return m.values > limits.values || m.bytes > limits.bytes || m.depth > limits.depth;
}

// The binary form: a header, the objects, a table of their offsets and a 32-byte trailer.
// Containers hold references (indexes into the offset table), so one object may be the
// child of many; each object is measured once and its measure reused per reference.
class BinaryList
{
public:
    explicit BinaryList(QByteArrayView bytes)
        : data_(bytes)
    {
    }

    bool fits(const Limits& limits);

private:
    static constexpr qsizetype headerSize = 8;
    static constexpr qsizetype trailerSize = 32;

    // One object as stored: its own payload and, for containers, where its references are.
    struct Object {
        qint64 payload = 0;
        qsizetype refsAt = 0;
        quint64 refCount = 0;
        quint64 keyCount = 0; // the first references of a dictionary name its keys
        bool container = false;
        bool holdsNul = false;
    };

    std::optional<quint64> number(qsizetype at, int size) const;
    std::optional<quint64> reference(qsizetype at) const { return number(at, refSize_); }
    std::optional<Object> object(quint64 index) const;

    QByteArrayView data_;
    qsizetype dataEnd_ = 0;
    int offsetSize_ = 0;
    int refSize_ = 0;
    quint64 count_ = 0;
    qsizetype tableAt_ = 0;
};

std::optional<quint64> BinaryList::number(qsizetype at, int size) const
{
    if (at < 0 || size < 1 || size > 8 || at > data_.size() - size)
        return std::nullopt;
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(data_[at + i]);
    return value;
}

std::optional<BinaryList::Object> BinaryList::object(quint64 index) const
{
    const auto offset = number(tableAt_ + qsizetype(index) * offsetSize_, offsetSize_);
    if (!offset || *offset < quint64(headerSize) || *offset >= quint64(dataEnd_))
        return std::nullopt;
    qsizetype at = qsizetype(*offset);
    const quint8 marker = quint8(data_[at++]);
    const int kind = marker >> 4;
    quint64 length = marker & 0x0F;
    const bool sized
        = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xC || kind == 0xD;
    if (!sized)
        return Object {};
    if (length == 0x0F) {
        // A longer length follows as an integer object of 1, 2, 4 or 8 bytes.
        if (at >= dataEnd_ || (quint8(data_[at]) >> 4) != 0x1 || (quint8(data_[at]) & 0x0F) > 3)
            return std::nullopt;
        const int size = 1 << (quint8(data_[at]) & 0x0F);
        const auto value = number(at + 1, size);
        if (!value)
            return std::nullopt;
        length = *value;
        at += 1 + size;
    }
    const quint64 room = quint64(dataEnd_ - at);
    Object result;
    switch (kind) {
    case 0x4: // data
    case 0x5: // ASCII text
        if (length > room)
            return std::nullopt;
        result.payload = qint64(length);
        result.holdsNul = kind == 0x5 && std::memchr(data_.data() + at, 0, length) != nullptr;
        break;
    case 0x6: // UTF-16 text, up to three bytes of UTF-8 per unit once decoded
        if (length > room / 2)
            return std::nullopt;
        result.payload = qint64(length) * 3;
        for (quint64 i = 0; i < length && !result.holdsNul; ++i)
            result.holdsNul
                = data_[at + qsizetype(2 * i)] == 0 && data_[at + qsizetype(2 * i) + 1] == 0;
        break;
    default: { // array, set, dictionary
        const quint64 refs = kind == 0xD ? length * 2 : length;
        if (length > room / quint64(refSize_) || refs > room / quint64(refSize_))
            return std::nullopt;
        result.container = true;
        result.refsAt = at;
        result.refCount = refs;
        result.keyCount = kind == 0xD ? length : 0;
    }
    }
    return result;
}

bool BinaryList::fits(const Limits& limits)
{
    if (data_.size() < headerSize + trailerSize)
        return false;
    const qsizetype trailer = data_.size() - trailerSize;
    offsetSize_ = quint8(data_[trailer + 6]);
    refSize_ = quint8(data_[trailer + 7]);
    const auto count = number(trailer + 8, 8);
    const auto top = number(trailer + 16, 8);
    const auto table = number(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || !count || !top
        || !table || *count == 0 || *top >= *count || *table < quint64(headerSize)
        || *table >= quint64(trailer)
        || *count > quint64(trailer - qsizetype(*table)) / quint64(offsetSize_))
        return false;
    count_ = *count;
    tableAt_ = qsizetype(*table);
    dataEnd_ = trailer;

    // Depth-first over the object graph without recursion: 0 unseen, 1 on the path, 2 done.
    std::vector<quint8> state(count_, 0);
    std::vector<Measure> measured(count_);
    struct Frame {
        quint64 index;
        Object object;
        quint64 next = 0;
        Measure children;
    };
    std::vector<Frame> path;
    const auto root = object(*top);
    if (!root)
        return false;
    // A single value is no larger than the file, which is within the limits already.
    if (root->refCount == 0)
        return true;
    path.push_back({ *top, *root, 0, {} });
    state[*top] = 1;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next == frame.object.refCount) {
            const Measure m { 1 + frame.children.values,
                frame.object.payload + frame.children.bytes, 1 + frame.children.depth };
            if (exceeds(m, limits))
                return false;
            state[frame.index] = 2;
            measured[frame.index] = m;
            path.pop_back();
            if (path.empty())
                return true;
            Measure& sum = path.back().children;
            sum.values += m.values;
            sum.bytes += m.bytes;
            sum.depth = std::max(sum.depth, m.depth);
            continue;
        }
        const bool isKey = frame.next < frame.object.keyCount;
        const auto child = reference(frame.object.refsAt + qsizetype(frame.next) * refSize_);
        ++frame.next;
        if (!child || *child >= count_ || state[*child] == 1)
            return false;
        if (state[*child] == 0) {
            const auto stored = object(*child);
            if (!stored)
                return false;
            if (stored->refCount > 0) {
                if (path.size() >= std::size_t(limits.depth))
                    return false;
                state[*child] = 1;
                path.push_back({ *child, *stored, 0, {} });
                continue;
            }
            state[*child] = 2;
            measured[*child] = { 1, stored->payload, stored->container ? 1 : 0, stored->holdsNul };
        }
        const Measure& m = measured[*child];
        // libplist reads keys as C strings and asserts when one is cut short by a U+0000.
        if (isKey && m.holdsNul)
            return false;
        frame.children.values += m.values;
        frame.children.bytes += m.bytes;
        frame.children.depth = std::max(frame.children.depth, m.depth);
        if (exceeds(frame.children, limits))
            return false;
    }
    return true;
}

bool opensElement(QByteArrayView text, qsizetype at)
{
    // After '<': a closing tag, a processing instruction, a comment or a document type
    // opens nothing, and neither does the outermost element, which holds no value.
    if (at + 1 >= text.size())
        return false;
    const char next = text[at + 1];
    if (next == '/' || next == '?' || next == '!')
        return false;
    static constexpr QByteArrayView outer = "<plist";
    if (text.size() - at > outer.size() && text.sliced(at, outer.size()) == outer) {
        const char after = text[at + outer.size()];
        return after != '>' && after != ' ' && after != '\t' && after != '\n' && after != '\r';
    }
    return true;
}

// libplist frees a tree by recursion, one call per level.
struct TreeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Tree = std::unique_ptr<std::remove_pointer_t<plist_t>, TreeDeleter>;

// Containers inside containers, counted down from `room`: below 0 when the tree goes deeper.
// Never recurses more than `room` levels.
int roomLeft(plist_t node, int room)
{
    const plist_type type = plist_get_node_type(node);
    if (type != PLIST_ARRAY && type != PLIST_DICT)
        return room;
    if (--room < 0)
        return room;
    int least = room;
    if (type == PLIST_ARRAY) {
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count && least >= 0; ++i)
            least = std::min(least, roomLeft(plist_array_get_item(node, i), room));
        return least;
    }
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(node, &it);
    while (least >= 0) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        std::free(key);
        if (value == nullptr)
            break;
        least = std::min(least, roomLeft(value, room));
    }
    std::free(it);
    return least;
}

// The XML form cannot share values, so its size is that of the text, and every value starts
// an element: what could open one bounds the values before anything is built. How deep the
// elements nest is read from the tree libplist itself builds, so that no reading of the
// markup (processing instructions, quoted attributes, comments) can differ from its own.
// Building, and freeing on a failure, recurse once per level; where the text could nest
// deeper than the limit, both run on a thread whose stack holds every level it could open.
void* xmlTree(QByteArrayView text, const Limits& limits)
{
    if (text.isEmpty() || text.size() > limits.bytes || text.contains('\0')
        || text.size() > std::numeric_limits<int32_t>::max())
        return nullptr;
    qint64 values = 0;
    qint64 containers = 0;
    for (qsizetype at = 0; (at = text.indexOf('<', at)) >= 0; ++at) {
        if (!opensElement(text, at))
            continue;
        if (++values > limits.values)
            return nullptr;
        const QByteArrayView rest = text.sliced(at + 1);
        containers += rest.startsWith("array") || rest.startsWith("dict") ? 1 : 0;
    }
    const auto build = [&] {
        plist_t root = nullptr;
        plist_from_xml(text.data(), uint32_t(text.size()), &root);
        Tree tree(root);
        if (tree && roomLeft(tree.get(), limits.depth) < 0)
            tree.reset();
        return tree.release();
    };
    if (containers <= limits.depth)
        return build();
    // libplist spends well under 256 bytes of stack per level it frees.
    constexpr qint64 stackPerLevel = 256;
    constexpr qint64 stackBase = 1024 * 1024;
    void* root = nullptr;
    std::unique_ptr<QThread> builder(QThread::create([&] { root = build(); }));
    builder->setStackSize(uint(stackBase + (containers + 2) * stackPerLevel));
    builder->start();
    builder->wait();
    return root;
}

} // namespace

void* buildWithinLimits(QByteArrayView bytes, const Limits& limits)
{
    if (!bytes.startsWith("bplist00"))
        return xmlTree(bytes, limits);
    if (bytes.size() > std::numeric_limits<int32_t>::max() || !BinaryList(bytes).fits(limits))
        return nullptr;
    plist_t root = nullptr;
    plist_from_bin(bytes.data(), uint32_t(bytes.size()), &root);
    return root;
}

bool fitsLimits(QByteArrayView bytes, const Limits& limits)
{
    return Tree(static_cast<plist_t>(buildWithinLimits(bytes, limits))) != nullptr;
}

} // namespace Platform::PropertyList
