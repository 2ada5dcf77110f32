/*
 * Checks how the reply to an update check becomes an outcome: no update, a usable update, an
 * update that is refused, or a failed check. Replies are written as JSON text, parsed by json and
 * passed with a success flag to UpdateCheckOutcome::fromReply. A table compares the kind, the
 * missing-key flag and the user's message for each reply. Two further tests cover the release
 * notes, which are optional and cut to a limit.
 */
#include "Models/AppUpdateInfo.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace
{

using Kind = UpdateCheckOutcome::Kind;

// Expected for every failed row but the one whose reply names a missing key. The texts are spelled
// out here so that a change of wording in the program shows up as a failing test.
const QString kRetry = QStringLiteral(
    "Nie udało się pobrać informacji o aktualizacjach. Spróbuj ponownie za chwilę.");
// Does not suggest trying again, unlike the other two: it asks the user to write in for a correct
// version.
const QString kNoKey = QStringLiteral(
    "Ta wersja Zorbelin nie sprawdza aktualizacji. Napisz do nas, wyślemy poprawną wersję.");
const QString kInvalid
    = QStringLiteral("Nie udało się sprawdzić aktualizacji. Spróbuj za chwilę albo napisz do nas.");

// A document that does not parse gives an empty object here, not an empty optional. A slip in a
// row's JSON therefore behaves like a reply without data, while std::nullopt stands for having no
// reply object at all.
std::optional<QJsonObject> json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(AppUpdateInfoTest, RepliesGiveTheirOutcome)
{
    // An empty message means that the outcome has no error text, as for both an update and no
    // update.
    struct Case {
        const char* name;
        bool success;
        std::optional<QJsonObject> data;
        Kind kind;
        bool missingKey;
        QString message;
    };
    const Case cases[] = {
        { "no update", true, json(R"({"data":{"update_available":false}})"), Kind::noUpdate, false,
            {} },
        { "update", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::update, false, {} },
        { "capital scheme", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"HTTPS://dl.example.test/z.dmg"}})"),
            Kind::update, false, {} },
        { "plain http", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"http://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "user and password", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https://a:b@dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "user only", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https://a@dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "no host", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https:///z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "empty version", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "version not text", true,
            json(
                R"({"data":{"update_available":true,"latest_version":3,"download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        // Shown in the button and the sheet's title: only a version's characters, bounded.
        { "markup in the version", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"<h1>9.9.9</h1>","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "spaces and a line break in the version", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"9.9.9 
Pobierz teraz","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "a direction control in the version", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"9.9\u202e.9","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "a version that starts with a dot", true,
            json(
                R"({"data":{"update_available":true,"latest_version":".9","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "a version past the limit", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"1.2.3.4.5.6.7.8.9.10.11.12.13.14.1","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "a version at the limit", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"1.2.3.4.5.6.7.8.9.10.11.12.13.14","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::update, false, {} },
        { "a pre-release with a build mark", true,
            json(
                R"({"data":{"update_available":true,"latest_version":"10.12.3-beta.4+b77","download_url":"https://dl.example.test/z.dmg"}})"),
            Kind::update, false, {} },
        { "missing url", true,
            json(R"({"data":{"update_available":true,"latest_version":"2.2.0"}})"),
            Kind::invalidUpdate, false, kInvalid },
        { "flag not bool", true, json(R"({"data":{"update_available":"yes"}})"), Kind::failed,
            false, kRetry },
        { "empty data", true, json(R"({"data":{}})"), Kind::failed, false, kRetry },
        { "data not object", true, json(R"({"data":[1]})"), Kind::failed, false, kRetry },
        { "no reply object", true, std::nullopt, Kind::failed, false, kRetry },
        { "failure flag", false, json(R"({"data":{"update_available":false}})"), Kind::failed,
            false, kRetry },
        { "missing key, failed", false, json(R"({"code":"missing_api_key"})"), Kind::failed, true,
            kNoKey },
        { "missing key, valid answer", true,
            json(R"({"code":"missing_api_key","data":{"update_available":false}})"), Kind::noUpdate,
            true, {} },
        { "other code", false, json(R"({"code":"transport"})"), Kind::failed, false, kRetry },
    };
    for (const Case& c : cases) {
        const UpdateCheckOutcome outcome = UpdateCheckOutcome::fromReply(c.success, c.data);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        // Independent of the kind: a reply with the missing-key code and a valid answer still
        // counts as no update and carries no message, but sets this flag.
        EXPECT_EQ(outcome.configurationMissing, c.missingKey) << c.name;
        EXPECT_EQ(outcome.errorMessage(), c.message) << c.name;
        // Only an accepted update is handed on, so code that finds a value here need not examine
        // the version and link again.
        EXPECT_EQ(outcome.update.has_value(), c.kind == Kind::update) << c.name;
    }
}

TEST(AppUpdateInfoTest, ReleaseNotesAreOptionalText)
{
    const auto withNotes = UpdateCheckOutcome::fromReply(true,
        json(
            R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https://dl.example.test/z.dmg","release_notes":"Szybciej."}})"));
    ASSERT_TRUE(withNotes.update);
    EXPECT_EQ(withNotes.update->latestVersion, QStringLiteral("2.2.0"));
    EXPECT_EQ(withNotes.update->downloadURL, QUrl(QStringLiteral("https://dl.example.test/z.dmg")));
    EXPECT_EQ(withNotes.update->releaseNotes, QStringLiteral("Szybciej."));
    // Absent notes and notes of the wrong type both end as empty text. Neither spoils the update,
    // unlike a version or link of the wrong kind.
    for (const char* reply :
        { R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https://dl.example.test/z.dmg"}})",
            R"({"data":{"update_available":true,"latest_version":"2.2.0","download_url":"https://dl.example.test/z.dmg","release_notes":7}})" }) {
        const auto outcome = UpdateCheckOutcome::fromReply(true, json(reply));
        ASSERT_TRUE(outcome.update) << reply;
        EXPECT_TRUE(outcome.update->releaseNotes.isEmpty()) << reply;
    }
}

TEST(AppUpdateInfoTest, LongReleaseNotesAreCutAtALineBreakWithinTheLimit)
{
    // Each line is 16 to 20 characters long, and joined with breaks they come to 828,889
    // characters.
    QStringList lines;
    for (int i = 0; i < 40'000; ++i)
        lines << QStringLiteral("Poprawka numer %1").arg(i);
    const QString notes = lines.join(u'\n');
    // Guards the test's premise: with a limit above the text's length nothing would be cut, and
    // the checks below would prove nothing.
    ASSERT_GT(notes.size(), AppUpdateInfo::notesLimit);
    ASSERT_LE(AppUpdateInfo::notesLimit, 1024 * 1024);
    QJsonObject data { { QStringLiteral("update_available"), true },
        { QStringLiteral("latest_version"), QStringLiteral("2.2.0") },
        { QStringLiteral("download_url"), QStringLiteral("https://dl.example.test/z.dmg") },
        { QStringLiteral("release_notes"), notes } };
    const auto outcome
        = UpdateCheckOutcome::fromReply(true, QJsonObject { { QStringLiteral("data"), data } });
    ASSERT_TRUE(outcome.update);
    const QString kept = outcome.update->releaseNotes;
    EXPECT_LE(kept.size(), AppUpdateInfo::notesLimit);
    // Stepping back to the last break costs at most one line of 20 characters and its break, so a
    // loss of 40 or more would mean that too much was dropped.
    EXPECT_GT(kept.size(), AppUpdateInfo::notesLimit - 40);
    // The added break is what proves the point: a text cut in the middle of a line is not followed
    // by one in the original.
    EXPECT_TRUE(notes.startsWith(kept + u'\n')) << "whole lines from the start";

    // Notes without a break are cut at the limit, never inside a surrogate pair.
    const QString unbroken = QString(AppUpdateInfo::notesLimit - 1, u'a') + QStringLiteral("📁b");
    // Replaces the notes under the same key and leaves the rest of the reply as it was.
    data.insert(QStringLiteral("release_notes"), unbroken);
    const auto single
        = UpdateCheckOutcome::fromReply(true, QJsonObject { { QStringLiteral("data"), data } });
    ASSERT_TRUE(single.update);
    // The folder sign takes two UTF-16 units, and the first of them is the last one within the
    // limit. Cutting exactly there would leave half a character, so the result is one unit
    // shorter.
    EXPECT_EQ(single.update->releaseNotes, QString(AppUpdateInfo::notesLimit - 1, u'a'));
}

} // namespace
