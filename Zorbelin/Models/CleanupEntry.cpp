/*
 * Writes cleanup records to JSON, reads them back strictly and decides whether a cleanup can still
 * be undone. Small readers turn each JSON value into an optional, and fromJson() builds a record
 * only when all of them succeed, so one bad moved item rejects the whole entry. Paths travel as
 * text, with raw bytes added where encoding the text would give a different name. Disk checks go
 * through trashedPath(), which picks the right spelling.
 */
#include "Models/CleanupEntry.h"

#include "Foundation/JsonInteger.h"
#include "Foundation/ReferenceDate.h"
#include "Platform/FileSystem.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>

namespace
{

std::optional<QString> stringOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> uuidOf(const QJsonValue& value)
{
    // Gives the expected length, 36 characters with hyphens; the 38-character form in braces is
    // refused by the size test below.
    static const QString nil = QUuid().toString(QUuid::WithoutBraces);
    const QString text = value.toString();
    if (!value.isString() || text.size() != nil.size())
        return std::nullopt;
    const QUuid uuid(text);
    // QUuid turns malformed text into the null identifier, so a null result is accepted only when
    // the text itself spelled it.
    if (uuid.isNull() && text != nil)
        return std::nullopt;
    return uuid;
}

std::optional<QList<CleanupEntry::Moved>> movedOf(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<CleanupEntry::Moved> moved;
    for (const QJsonValue& item : value.toArray()) {
        auto one = CleanupEntry::Moved::fromJson(item);
        // The list is taken whole or not at all; skipping a bad item would leave an entry that
        // silently lacks one of its files.
        if (!one)
            return std::nullopt;
        moved.append(std::move(*one));
    }
    return moved;
}

// Absent from the file: no bytes of its own (the text spells the path).
std::optional<QByteArray> bytesOf(const QJsonValue& value)
{
    if (value.isUndefined())
        return QByteArray();
    // An explicit JSON null is not the same as a missing key and is refused here.
    if (!value.isString())
        return std::nullopt;
    // The default decoding skips invalid characters and would yield a wrong path; this option
    // makes it fail instead.
    const auto decoded = QByteArray::fromBase64Encoding(
        value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Bytes only where the text would not give them back.
QByteArray bytesUnlessText(const QByteArray& native, const QString& text)
{
    // Tests the round trip: if encoding the decoded text gives the same bytes, the text alone is
    // enough and the field stays empty.
    return QFile::encodeName(text) == native ? QByteArray() : native;
}

} // namespace

CleanupEntry::Moved CleanupEntry::Moved::fromNative(
    const QByteArray& original, const QByteArray& trashed)
{
    const QString originalText = QFile::decodeName(original);
    const QString trashedText = QFile::decodeName(trashed);
    return { originalText, trashedText, bytesUnlessText(original, originalText),
        bytesUnlessText(trashed, trashedText) };
}

QByteArray CleanupEntry::Moved::originalPath() const
{
    // Empty bytes mean that the text spells the path, so it is encoded again; otherwise the kept
    // bytes win over the text.
    return nativeOriginal.isEmpty() ? QFile::encodeName(original) : nativeOriginal;
}

QByteArray CleanupEntry::Moved::trashedPath() const
{
    return nativeTrashed.isEmpty() ? QFile::encodeName(trashed) : nativeTrashed;
}

QJsonObject CleanupEntry::Moved::toJson() const
{
    QJsonObject object { { QLatin1String("original"), original },
        { QLatin1String("trashed"), trashed } };
    // The key is left out rather than written empty, and bytesOf() reads a missing key back as
    // empty bytes.
    if (!nativeOriginal.isEmpty())
        object.insert(
            QLatin1String("originalBytes"), QString::fromLatin1(nativeOriginal.toBase64()));
    if (!nativeTrashed.isEmpty())
        object.insert(QLatin1String("trashedBytes"), QString::fromLatin1(nativeTrashed.toBase64()));
    return object;
}

std::optional<CleanupEntry::Moved> CleanupEntry::Moved::fromJson(const QJsonValue& item)
{
    const auto original = stringOf(item[QLatin1String("original")]);
    const auto trashed = stringOf(item[QLatin1String("trashed")]);
    const auto nativeOriginal = bytesOf(item[QLatin1String("originalBytes")]);
    const auto nativeTrashed = bytesOf(item[QLatin1String("trashedBytes")]);
    // Indexing a value that is not an object gives undefined members, so the lookups above may run
    // before this test.
    if (!item.isObject() || !original || !trashed || !nativeOriginal || !nativeTrashed)
        return std::nullopt;
    return Moved { *original, *trashed, *nativeOriginal, *nativeTrashed };
}

bool CleanupEntry::canUndo() const
{
    // The flag is tested first, so an undone entry costs no disk access. The search stops at the
    // first item found, and an empty list gives false.
    return !undone && std::ranges::any_of(moved, [](const Moved& item) {
        return Platform::FileSystem::exists(item.trashedPath());
    });
}

QJsonObject CleanupEntry::toJson() const
{
    QJsonArray movedArray;
    for (const Moved& item : moved)
        movedArray.append(item.toJson());
    const double seconds = referenceSecondsOf(date);
    // The keys must match those in fromJson(), which refuses an entry lacking one of them. Reading
    // accepts the identifier in either case.
    return {
        { QLatin1String("id"), id.toString(QUuid::WithoutBraces).toUpper() },
        { QLatin1String("date"), seconds },
        { QLatin1String("module"), module },
        { QLatin1String("bytes"), bytes },
        { QLatin1String("moved"), movedArray },
        { QLatin1String("count"), count },
        { QLatin1String("undone"), undone },
    };
}

std::optional<CleanupEntry> CleanupEntry::fromJson(const QJsonValue& value)
{
    const auto id = uuidOf(value[QLatin1String("id")]);
    const QJsonValue date = value[QLatin1String("date")];
    const auto module = stringOf(value[QLatin1String("module")]);
    const auto bytes = integerOf(value[QLatin1String("bytes")]);
    const auto moved = movedOf(value[QLatin1String("moved")]);
    const auto count = integerOf(value[QLatin1String("count")]);
    const QJsonValue undone = value[QLatin1String("undone")];
    if (!value.isObject() || !id || !date.isDouble() || !module || !bytes || !moved || !count
        || !undone.isBool())
        return std::nullopt;

    // A number can still fail to give a date, and then the entry is refused.
    const auto when = dateFromReferenceSeconds(date.toDouble());
    if (!when)
        return std::nullopt;
    return CleanupEntry { *id, *when, *module, *bytes, *moved, *count, undone.toBool() };
}
