/*
 * Turns a reply of the update service into an outcome. fromReply starts from Kind::failed and
 * changes it only once the reply has the expected shape; updateFrom then checks the version and
 * address and shortens the notes. errorMessage puts the resulting kind into words for the user.
 */
#include "Models/AppUpdateInfo.h"

#include <algorithm>

namespace
{

// The notes as kept: cut at the last line break within the limit, or at the limit itself
// (never inside a surrogate pair) when none comes that early.
QString keptNotes(QString notes)
{
    if (notes.size() <= AppUpdateInfo::notesLimit)
        return notes;
    qsizetype end = AppUpdateInfo::notesLimit;
    // The search starts at the limit itself: a break exactly there leaves notes of the full 65536
    // units, as the break is not kept.
    const qsizetype lastBreak = notes.lastIndexOf(u'\n', end);
    // A break at position 0 would leave nothing of the notes, so the cut then falls at the limit.
    if (lastBreak > 0)
        end = lastBreak;
    else if (notes.at(end - 1).isHighSurrogate())
        --end;
    notes.truncate(end);
    // Truncating keeps the old capacity; squeezing gives back the memory of a very long text.
    notes.squeeze();
    return notes;
}

std::optional<AppUpdateInfo> updateFrom(const QJsonObject& answer)
{
    const QJsonValue version = answer.value(QStringLiteral("latest_version"));
    const QJsonValue address = answer.value(QStringLiteral("download_url"));
    if (!version.isString() || !UpdateCheckOutcome::isAcceptableVersion(version.toString())
        || !address.isString())
        return std::nullopt;
    // Strict parsing makes a malformed address invalid instead of repairing it, and the check
    // below then refuses it.
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!UpdateCheckOutcome::isAcceptableDownloadURL(url))
        return std::nullopt;
    const QJsonValue notes = answer.value(QStringLiteral("release_notes"));
    return AppUpdateInfo { version.toString(), url,
        notes.isString() ? keptNotes(notes.toString()) : QString() };
}

} // namespace

bool UpdateCheckOutcome::isAcceptableVersion(const QString& version)
{
    if (version.isEmpty() || version.size() > AppUpdateInfo::versionLimit)
        return false;
    // Only ASCII counts as plain, so letters and digits of other scripts are refused.
    const auto plain = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (!plain(version.front()))
        return false;
    return std::all_of(version.begin(), version.end(),
        [&plain](QChar c) { return plain(c) || c == u'.' || c == u'-' || c == u'+'; });
}

bool UpdateCheckOutcome::isAcceptableDownloadURL(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty() && url.userName().isEmpty() && url.password().isEmpty();
}

UpdateCheckOutcome UpdateCheckOutcome::fromReply(
    bool success, const std::optional<QJsonObject>& data)
{
    UpdateCheckOutcome outcome;
    // Read before the success flag is looked at, so that a failed reply can still explain itself
    // in errorMessage.
    outcome.configurationMissing = data && !data->isEmpty()
        && data->value(QStringLiteral("code")) == QJsonValue(QStringLiteral("missing_api_key"));
    if (!success || !data)
        return outcome;
    const QJsonValue inner = data->value(QStringLiteral("data"));
    if (!inner.isObject() || inner.toObject().isEmpty())
        return outcome;
    const QJsonObject answer = inner.toObject();
    const QJsonValue available = answer.value(QStringLiteral("update_available"));
    // The text "true" or the number 1 is no boolean and leaves the outcome at failed.
    if (!available.isBool())
        return outcome;
    if (!available.toBool()) {
        outcome.kind = Kind::noUpdate;
        return outcome;
    }
    // An unusable version or address gives no update and so invalidUpdate; notes that are not text
    // merely become empty.
    outcome.update = updateFrom(answer);
    outcome.kind = outcome.update ? Kind::update : Kind::invalidUpdate;
    return outcome;
}

QString UpdateCheckOutcome::errorMessage() const
{
    switch (kind) {
    case Kind::noUpdate:
    case Kind::update:
        return {};
    case Kind::invalidUpdate:
        return QStringLiteral(
            "Nie udało się sprawdzić aktualizacji. Spróbuj za chwilę albo napisz do nas.");
    case Kind::failed:
        break;
    }
    // Reached only for Kind::failed: a missing key does not change the message of the other kinds.
    if (configurationMissing) {
        return QStringLiteral("Ta wersja Zorbelin nie sprawdza aktualizacji. Napisz do nas, "
                              "wyślemy poprawną wersję.");
    }
    return QStringLiteral(
        "Nie udało się pobrać informacji o aktualizacjach. Spróbuj ponownie za chwilę.");
}
