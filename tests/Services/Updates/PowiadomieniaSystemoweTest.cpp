/*
 * Checks how a system notification is sent and how a click on one finds its way back into the
 * application. Sending goes from the user's consent, asked for if undecided, to the request at the
 * centre, and then to a log line and the caller's callback. A click is routed by its category or,
 * failing that, by its user info, and the application is activated before the handler is called.
 * Both directions work through posted events, so a test calls deliverAll() before it looks at
 * results.
 */
#include "Services/Updates/PowiadomieniaSystemowe.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Updates/DelegatPowiadomien.h"
#include "Services/Updates/NotificationClickHandler.h"
#include "Services/Updates/PowiadomieniaStanu.h"
#include "support/FakeNotifications.h"
#include "support/LoggedLines.h"
#include "support/RecordedNotificationClicks.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using Authorization = Platform::Notifications::Authorization;
using Platform::ScopedSeam;

namespace
{

// Eight rounds leave room for a chain in which one step posts the next, such as the question for
// consent followed by the delivery.
void deliverAll()
{
    for (int hop = 0; hop < 8; ++hop)
        QCoreApplication::sendPostedEvents();
}

// The logger is shared by the tests in the process, so reading begins at a given position. The
// brackets belong to the match because the word "powiadomienia" also occurs in message texts.
QStringList linesSince(qsizetype start, const QString& category)
{
    QStringList lines = loggedLines(AppLogger::shared()).mid(start);
    lines.removeIf([&](const QString& line) { return !line.contains(u'[' + category + u']'); });
    return lines;
}

class PowiadomieniaSystemoweTest : public ::testing::Test
{
protected:
    // The text "o Koszu (6 GB)" goes into the log lines, not to the user, and "powiadomienia" is
    // the log category. The callback captures the fixture, so the fixture has to outlive the
    // delivery.
    void send()
    {
        PowiadomieniaSystemowe::wyslij(QStringLiteral("orvelune.stan.kosz"),
            QStringLiteral("Kosz zajmuje 6 GB"), QStringLiteral("Opróżnij go."),
            QStringLiteral("orvelune.stan.kosz"),
            { { QStringLiteral("rodzaj"), QStringLiteral("orvelune.stan.kosz") } },
            QStringLiteral("o Koszu (6 GB)"), QStringLiteral("powiadomienia"), [this] { ++sent; });
    }

    std::shared_ptr<FakeNotifications> centre = std::make_shared<FakeNotifications>();
    // Declared after centre, which its initialiser reads, and therefore released before it.
    ScopedSeam<Platform::Notifications> seam { centre };
    qsizetype start = loggedLines(AppLogger::shared()).size();
    int sent = 0;
};

} // namespace

TEST_F(PowiadomieniaSystemoweTest, EachAuthorisationLeadsToItsStepsAndLines)
{
    const QString granted
        = QStringLiteral("[INFO] [powiadomienia] powiadomienia: zgoda jest, wysyłam");
    const QString delivered
        = QStringLiteral("[INFO] [powiadomienia] powiadomienie o Koszu (6 GB) wysłane");
    const QString refusedBefore = QStringLiteral(
        "[INFO] [powiadomienia] powiadomienia: użytkownik wcześniej odmówił, nie wysyłam");
    const QString asking = QStringLiteral(
        "[INFO] [powiadomienia] powiadomienia: brak decyzji użytkownika, pytam o zgodę");
    // Provisional consent sends just like full consent. The denied row has a user who would agree,
    // which shows that an earlier refusal ends the matter without a prompt. The expected number of
    // callbacks serves as the expected number of requests too.
    const struct {
        const char* name;
        Authorization status;
        bool userAllows;
        QStringList lines;
        int prompts;
        int sent;
    } cases[] = {
        { "authorised", Authorization::authorized, true, { granted, delivered }, 0, 1 },
        { "provisional", Authorization::provisional, true, { granted, delivered }, 0, 1 },
        { "denied", Authorization::denied, true, { refusedBefore }, 0, 0 },
        { "asked and allowed", Authorization::notDetermined, true,
            { asking,
                QStringLiteral("[INFO] [powiadomienia] powiadomienia: użytkownik zgodził się"),
                delivered },
            1, 1 },
        { "asked and refused", Authorization::notDetermined, false,
            { asking, QStringLiteral("[INFO] [powiadomienia] powiadomienia: użytkownik odmówił") },
            1, 0 },
    };
    for (const auto& sample : cases) {
        // A new centre per case starts with no prompts and no requests. Its seam covers the
        // fixture's for one round of the loop.
        centre = std::make_shared<FakeNotifications>();
        ScopedSeam<Platform::Notifications> fresh(centre);
        centre->status = sample.status;
        centre->userAllows = sample.userAllows;
        sent = 0;
        const qsizetype from = loggedLines(AppLogger::shared()).size();
        send();
        EXPECT_TRUE(centre->added.isEmpty()) << "nothing happens inside the call";
        deliverAll();
        EXPECT_EQ(linesSince(from, QStringLiteral("powiadomienia")), sample.lines) << sample.name;
        EXPECT_EQ(centre->prompts, sample.prompts) << sample.name;
        EXPECT_EQ(sent, sample.sent) << sample.name;
        EXPECT_EQ(centre->added.size(), sample.sent) << sample.name;
    }
}

TEST_F(PowiadomieniaSystemoweTest, ARefusedRequestLogsAnErrorAndRunsNothingAfter)
{
    // The centre turns the request down after consent has been settled. Its error text ends the
    // log line, and the callback stays out because nothing was delivered.
    centre->addFailure = QStringLiteral("Serwer powiadomień nie odpowiada");
    send();
    deliverAll();
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(linesSince(start, QStringLiteral("powiadomienia")).last(),
        QStringLiteral("[ERROR] [powiadomienia] powiadomienie o Koszu (6 GB) nie wysłane: Serwer "
                       "powiadomień nie odpowiada"));
}

TEST_F(PowiadomieniaSystemoweTest, TheUpdateNoticeIsPostedAgainUnderOneIdentifier)
{
    // Two sends for the same version both reach the centre, as nothing here filters repeats. Under
    // a shared identifier macOS replaces the earlier notice instead of showing a second.
    PowiadomieniaAktualizacji::wyslij(QStringLiteral("3.5.0"));
    PowiadomieniaAktualizacji::wyslij(QStringLiteral("3.5.0"));
    deliverAll();
    ASSERT_EQ(centre->added.size(), 2);
    for (const auto& request : centre->added) {
        EXPECT_EQ(request.identifier, QStringLiteral("orvelune.update.available"));
        EXPECT_EQ(request.category, QStringLiteral("orvelune.update"));
        EXPECT_EQ(request.title, QStringLiteral("Jest nowa wersja Zorbelin 3.5.0"));
        EXPECT_EQ(request.body,
            QStringLiteral("Kliknij, żeby zobaczyć, co się zmieniło, i zainstalować."));
        EXPECT_EQ(request.userInfo,
            (QVariantMap { { QStringLiteral("wersja"), QStringLiteral("3.5.0") } }));
    }
    // The update notice logs under "update", while the state notifications use "powiadomienia".
    EXPECT_EQ(linesSince(start, QStringLiteral("update")).last(),
        QStringLiteral("[INFO] [update] powiadomienie o aktualizacji 3.5.0 wysłane"));
}

TEST(DelegatPowiadomienRouting, AClickIsRoutedByCategoryThenByUserInfo)
{
    const auto rodzaj = [](const char* value) {
        return QVariantMap { { QStringLiteral("rodzaj"), QString::fromUtf8(value) } };
    };
    // Category wins over user info: a Trash category with space in the user info opens the Trash.
    // An unfamiliar category falls back to the user info, which must hold a real string; a
    // QByteArray is turned away although QVariant could convert it. The bare word "kosz" is no
    // identifier, so that click does nothing, not even activate the application.
    const struct {
        const char* name;
        Platform::NotificationClick click;
        QStringList calls;
        bool logged;
    } cases[] = {
        { "update",
            { QStringLiteral("orvelune.update.available"), QStringLiteral("orvelune.update"), {} },
            { "activate", "update" }, false },
        { "kind by category",
            { QStringLiteral("x"), QStringLiteral("orvelune.stan.kosz"),
                rodzaj("orvelune.stan.miejsce") },
            { "activate", "stan kosz" }, true },
        { "kind by user info",
            { QStringLiteral("x"), QStringLiteral("inna"), rodzaj("orvelune.stan.porzadki") },
            { "activate", "stan porzadki" }, true },
        { "user info not text",
            { QStringLiteral("x"), QStringLiteral("inna"),
                { { QStringLiteral("rodzaj"), QVariant(QByteArray("orvelune.stan.kosz")) } } },
            {}, false },
        { "unknown", { QStringLiteral("x"), QStringLiteral("inna"), rodzaj("kosz") }, {}, false },
    };
    for (const auto& sample : cases) {
        // One object records both the activation and the clicks, so a single list shows their
        // order.
        auto recording = std::make_shared<RecordedNotificationClicks>();
        ScopedSeam<NotificationClickHandler> clicks(recording);
        ScopedSeam<ApplicationActivation> activation(recording);
        const qsizetype from = loggedLines(AppLogger::shared()).size();
        DelegatPowiadomien::shared().kliknieto(sample.click);
        EXPECT_TRUE(recording->calls.isEmpty()) << "the window is reached after the call";
        deliverAll();
        EXPECT_EQ(recording->calls, sample.calls) << sample.name;
        // Only a click that leads to a state kind writes a line in this category. An update click
        // is acted on without one, and an unrecognised click leaves none either.
        EXPECT_EQ(linesSince(from, QStringLiteral("powiadomienia")).size(), sample.logged ? 1 : 0)
            << sample.name;
    }
}
