#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstring>

namespace Platform
{

// The 80-byte parameter record of one exchange with the system management controller.
// Request and reply share the layout; integers are in host order, and the four-character
// codes (keys, types) are packed first character most significant.
struct SmcKeyData {
    static constexpr int size = 80;
    static constexpr int valueOffset = 48;
    static constexpr int valueCapacity = 32;

    enum Command : quint8 { readKey = 5, keyByIndex = 8, keyInfo = 9 };

    std::array<quint8, size> bytes {};

    quint32 key() const { return word(0); }
    void setKey(quint32 code) { setWord(0, code); }
    quint32 dataSize() const { return word(28); }
    void setDataSize(quint32 value) { setWord(28, value); }
    quint32 dataType() const { return word(32); }
    void setDataType(quint32 code) { setWord(32, code); }
    // The attribute byte with its three bytes of alignment, copied as one word.
    quint32 attributesWord() const { return word(36); }
    void setAttributesWord(quint32 value) { setWord(36, value); }
    quint8 result() const { return bytes[40]; }
    void setResult(quint8 value) { bytes[40] = value; }
    quint8 command() const { return bytes[42]; }
    void setCommand(quint8 value) { bytes[42] = value; }
    quint32 index() const { return word(44); }
    void setIndex(quint32 value) { setWord(44, value); }
    const quint8* value() const { return bytes.data() + valueOffset; }
    quint8* value() { return bytes.data() + valueOffset; }

private:
    quint32 word(int offset) const
    {
        quint32 out = 0;
        std::memcpy(&out, bytes.data() + offset, sizeof out);
        return out;
    }
    void setWord(int offset, quint32 in) { std::memcpy(bytes.data() + offset, &in, sizeof in); }
};

// The first four bytes of `chars`, each shifted in from the right: "#KEY" puts '#' in the
// most significant byte. Fewer bytes give a correspondingly smaller number.
inline quint32 smcCode(QByteArrayView chars)
{
    quint32 code = 0;
    for (qsizetype i = 0; i < chars.size() && i < 4; ++i)
        code = code * 256 + quint8(chars[i]);
    return code;
}

// The four bytes of a packed code, most significant first.
inline QByteArray smcChars(quint32 code)
{
    QByteArray chars(4, '\0');
    for (int i = 0; i < 4; ++i)
        chars[i] = char((code >> (24 - 8 * i)) & 0xff);
    return chars;
}

} // namespace Platform
