/*
 * Checks the decisions of the privacy screen without widgets: which sources are listed and
 * selected, what the texts say, which paths a clean asks for and when scans and card readings
 * start. Most tests answer a first scan with prepared items, change flags on them and call the
 * state as the screen would. The items are shared pointers, so a change made by either side is
 * seen by the other. Totals are recounted when the state is told of a change, not when a flag is
 * set. The last test replaces some engines with ones that have answered beforehand.
 */
#include "Foundation/ByteCountText.h"

#include "PrivacyScreenFixture.h"

#include <QSignalSpy>

namespace
{

using C = PrivacyCategory;

const QString kChatWarning = QStringLiteral("Usuwa historię rozmów na zawsze.");

class PrivacyScreenStateTest : public PrivacyScreenFixture
{
protected:
    // The details add up to the source, 2000 + 1000 = 3000, so a test that unchecks one of them
    // can tell what should remain.
    PrivacyItemPtr chrome
        = item({ .name = QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe)"),
            .size = 3000,
            .paths = { "/c/Cache", "/c/History" },
            .details = { { "/c/Cache", 2000 }, { "/c/History", 1000 } } });
    PrivacyItemPtr slack = item({ .name = QStringLiteral("Slack (pliki tymczasowe)"),
        .category = C::slack,
        .size = 500,
        .paths = { "/s/Cache" },
        .details = { { "/s/Cache", 500 } },
        .selectedByDefault = false,
        .selected = false });
    // The engine hands it over selected; the screen unselects it.
    PrivacyItemPtr chat = item({ .name = QStringLiteral("Wiadomości / iMessage - historia rozmów"),
        .category = C::messages,
        .size = 7000,
        .paths = { "/m/chat.db", "/m/chat.db-wal" },
        .details = { { "/m/chat.db", 6000 }, { "/m/chat.db-wal", 1000 } },
        .selectedByDefault = false,
        .warning = kChatWarning });
    // Has no details and arrives selected, like the default source; the first test expects the
    // state to unselect it.
    PrivacyItemPtr downloads = item({ .name = QStringLiteral("Stare pobrane pliki"),
        .category = C::downloads,
        .size = 90'000,
        .paths = { "/d/old.zip" } });
    PrivacyItemPtr safariBlocked = item({ .name = QStringLiteral("Safari - historia"),
        .category = C::safari,
        .size = 0,
        .paths = { "/h/History.db" },
        .blocked = true,
        .selected = false });

    // The danger source and the downloads come first on purpose of the grouping checks: the groups
    // cannot come out right by position alone.
    QList<PrivacyItemPtr> all() const { return { downloads, chat, chrome, slack, safariBlocked }; }
};

} // namespace

TEST_F(PrivacyScreenStateTest, ListsTotalsAndTextsFollowTheScan)
{
    // Before any scan there are no items, and the heading is the one for a Mac without traces.
    EXPECT_EQ(state->headLine(), QStringLiteral("Brak śladów. Twój Mac jest czysty."));
    state->appeared();
    EXPECT_TRUE(state->scanning());
    EXPECT_FALSE(state->canRescan());
    EXPECT_EQ(state->headLine(), QStringLiteral("Szukam historii przeglądania i danych stron…"));
    finishScan(all());

    EXPECT_FALSE(state->scanning());
    // The remaining sources keep the order of the scan, and the blocked one stays in the list.
    EXPECT_EQ(state->safeItems(), (QList<PrivacyItemPtr> { chrome, slack, safariBlocked }));
    EXPECT_EQ(state->dangerItems(), QList<PrivacyItemPtr> { chat });
    EXPECT_EQ(state->downloadsItem(), downloads);
    // Four of the five: the old downloads are left out, while the blocked Safari source is
    // counted.
    EXPECT_EQ(state->selectableCount(), 4);
    // Both were handed over selected, so these flags show that the state itself cleared them.
    EXPECT_FALSE(chat->selected());
    EXPECT_FALSE(downloads->selected());
    // Only the Chrome profile is selected: its size and both its paths.
    EXPECT_EQ(state->selectedCount(), 1);
    EXPECT_EQ(state->selectedBytes(), 3000);
    EXPECT_EQ(state->selectedPathsCount(), 2);
    // Adds the three sources of the first list, 3000 + 500 + 0 = 3500. The chat's 7000 and the
    // downloads' 90 000 stay out of the sum.
    EXPECT_EQ(state->headLine(),
        OV3::Format::fileSize(3500)
            + QStringLiteral(" historii i danych stron z 3 źródeł. Hasła, zakładki i konta "
                             "zostają."));
    EXPECT_EQ(state->footerLine(),
        QStringLiteral("Wybrano 1 z 4 źródeł · ") + OV3::Format::fileSize(3000));
    EXPECT_TRUE(state->canClean());
    // The log counts what the scan returned, so it says five where the footer says four.
    EXPECT_EQ(logLines(),
        QStringList { QStringLiteral("[INFO] [privacy] Prywatność 3.0: skan znalazł 5 źródeł "
                                     "śladów") });

    // Slack brings 500 bytes and one path: 3000 + 500 = 3500 and 2 + 1 = 3.
    slack->setSelected(true);
    state->selectionChanged();
    EXPECT_EQ(state->selectedCount(), 2);
    EXPECT_EQ(state->selectedBytes(), 3500);
    EXPECT_EQ(state->selectedPathsCount(), 3);
    // With no source selected there is nothing to move, so the clean has to be unavailable.
    chrome->setSelected(false);
    slack->setSelected(false);
    state->selectionChanged();
    EXPECT_FALSE(state->canClean());
}

TEST_F(PrivacyScreenStateTest, TheSourceWordFollowsTheCount)
{
    // One scan's items with the heading and the footer expected for them.
    struct Case {
        QList<PrivacyItemPtr> items;
        QString head;
        QString footer;
    };
    const QString zero = OV3::Format::fileSize(0);
    const QString kb = OV3::Format::fileSize(1000);
    const QString rest = QStringLiteral(". Hasła, zakładki i konta zostają.");
    // Leaves the size at the default 1000, so two counted sources make 2000 in the heading while
    // the selected total stays at zero.
    const auto unselected = [](PrivacyCategory category) {
        return item({ .name = QStringLiteral("X"), .category = category, .selected = false });
    };
    const Case cases[] = {
        { { unselected(C::chrome) },
            kb + QStringLiteral(" historii i danych stron z 1 źródła") + rest,
            QStringLiteral("Wybrano 0 z 1 źródła · ") + zero },
        { { unselected(C::chrome), unselected(C::slack) },
            OV3::Format::fileSize(2000) + QStringLiteral(" historii i danych stron z 2 źródeł")
                + rest,
            QStringLiteral("Wybrano 0 z 2 źródeł · ") + zero },
        // The old downloads count in neither number.
        { { unselected(C::chrome), unselected(C::downloads) },
            kb + QStringLiteral(" historii i danych stron z 1 źródła") + rest,
            QStringLiteral("Wybrano 0 z 1 źródła · ") + zero },
    };
    for (const Case& c : cases) {
        // A new state for each case: one that already holds sources would not scan when it appears
        // again, and finishScan() would find nothing waiting.
        state = std::make_unique<PrivacyScreenState>(services());
        showScreenWith(c.items);
        EXPECT_EQ(state->headLine(), c.head);
        EXPECT_EQ(state->footerLine(), c.footer);
    }
}

TEST_F(PrivacyScreenStateTest, ADangerSourceIsSelectedOnlyAfterItsConfirmation)
{
    showScreenWith(all());
    // Asking does not select the source; it just makes it the pending one, which the dialog then
    // describes.
    state->requestDangerSelection(chat);
    EXPECT_EQ(state->pendingDanger(), chat);
    // The title takes the part of the name before " - ", and the message is the item's own
    // warning.
    EXPECT_EQ(state->dangerTitle(), QStringLiteral("Zaznaczyć „Wiadomości / iMessage”?"));
    EXPECT_EQ(state->dangerMessage(), kChatWarning);

    state->dismissDanger();
    EXPECT_FALSE(state->pendingDanger());
    EXPECT_FALSE(chat->selected());
    EXPECT_EQ(state->selectedBytes(), 3000);
    // With no source pending there is no title, so the text cannot name a source that was
    // dismissed.
    EXPECT_EQ(state->dangerTitle(), QString());

    // The dialog closes first, then confirms the item it was shown for.
    state->requestDangerSelection(chat);
    state->dismissDanger();
    // dismissDanger() has already cleared the pending source, so the item has to be passed in;
    // without it there would be nothing left to confirm.
    state->confirmDanger(chat);
    EXPECT_FALSE(state->pendingDanger());
    EXPECT_TRUE(chat->selected());
    EXPECT_EQ(state->selectedCount(), 2);
    // 3000 of Chrome and 7000 of the chat make 10 000 bytes, and the two paths of each make four.
    EXPECT_EQ(state->selectedBytes(), 10'000);
    EXPECT_EQ(state->selectedPathsCount(), 4);

    // Unselecting needs no confirmation.
    chat->setSelected(false);
    state->selectionChanged();
    EXPECT_FALSE(state->pendingDanger());
    EXPECT_EQ(state->selectedBytes(), 3000);
}

TEST_F(PrivacyScreenStateTest, TheSheetsDoneButtonSelectsADangerSourceOnlyThroughTheConfirmation)
{
    showScreenWith(all());
    // Its readable details start selected, so "Gotowe" would select it.
    state->openDetail(chat);
    ASSERT_EQ(state->detailItem(), chat);
    // The details would select the source, but it is a danger source that is not selected yet, so
    // the sheet closes and the confirmation takes over. The flag and the total stay as they were.
    state->finishDetail();
    EXPECT_FALSE(state->detailItem());
    EXPECT_EQ(state->pendingDanger(), chat);
    EXPECT_FALSE(chat->selected());
    EXPECT_EQ(state->selectedBytes(), 3000);
    state->dismissDanger();
    EXPECT_FALSE(chat->selected());

    state->openDetail(chat);
    state->finishDetail();
    // Here the source is still pending, so the call needs no argument.
    state->confirmDanger();
    EXPECT_TRUE(chat->selected());
    EXPECT_EQ(state->selectedBytes(), 10'000);

    // Already selected: "Gotowe" keeps it so without asking, and unselects it when nothing
    // of it is chosen.
    state->openDetail(chat);
    // One of the two details is still chosen, which is enough to keep the source selected.
    chat->details().first()->setSelected(false);
    state->finishDetail();
    EXPECT_FALSE(state->pendingDanger());
    EXPECT_TRUE(chat->selected());
    state->openDetail(chat);
    // Now neither detail is chosen, so finishing the sheet clears the source's flag and its bytes
    // leave the total.
    chat->details().last()->setSelected(false);
    state->finishDetail();
    EXPECT_FALSE(state->pendingDanger());
    EXPECT_FALSE(chat->selected());
    EXPECT_EQ(state->selectedBytes(), 3000);
    // With nothing chosen there is nothing to confirm.
    state->openDetail(chat);
    state->finishDetail();
    EXPECT_FALSE(state->pendingDanger());
    EXPECT_FALSE(chat->selected());
}

TEST_F(PrivacyScreenStateTest, TheSheetsDoneButtonAndCloseButton)
{
    showScreenWith(all());
    // An ordinary source follows its details at once.
    state->openDetail(slack);
    // Slack was not selected, but its one detail is, so finishing the sheet selects the source
    // without a question.
    state->finishDetail();
    EXPECT_TRUE(slack->selected());
    EXPECT_EQ(state->selectedCount(), 2);
    state->openDetail(slack);
    slack->details().first()->setSelected(false);
    state->finishDetail();
    EXPECT_FALSE(slack->selected());
    EXPECT_EQ(state->selectedCount(), 1);

    // The close button leaves the source's flag and recomputes the totals.
    state->openDetail(chrome);
    // The details and the source's flag are changed by hand, as if the user had done it with the
    // sheet open.
    for (const PrivacyDetailPtr& detail : chrome->details())
        detail->setSelected(false);
    chrome->setSelected(false);
    state->closeDetail();
    EXPECT_FALSE(state->detailItem());
    EXPECT_FALSE(chrome->selected());
    EXPECT_EQ(state->selectedCount(), 0);
    // Closing does not bring the earlier choice of details back.
    EXPECT_FALSE(chrome->details().first()->selected());

    // A blocked source and one without details open nothing.
    state->openDetail(safariBlocked);
    EXPECT_FALSE(state->detailItem());
    state->openDetail(downloads);
    EXPECT_FALSE(state->detailItem());
}

// A selected source with some chosen details gives those; with none chosen it gives its full list
// of paths.
TEST_F(PrivacyScreenStateTest, TheCleanTakesTheChosenDetailsOrTheWholeSource)
{
    struct Case {
        const char* what;
        QList<Source> sources;
        QStringList expected;
    };
    // A detail reads path, size, blocked, selected. In the third case the flagged detail is
    // blocked and so does not count as chosen, which leaves both "/a/1" and "/a/2" to move. In the
    // fourth, "/shared" belongs to two sources and is expected once, giving three paths out of
    // four.
    const Case cases[] = {
        { "one of three details checked",
            { { .name = QStringLiteral("A"),
                .paths = { "/a/1", "/a/2", "/a/3" },
                .details = { { "/a/1", 10, false, false }, { "/a/2", 20, false, true },
                    { "/a/3", 30, false, false } } } },
            { "/a/2" } },
        { "all details unchecked",
            { { .name = QStringLiteral("A"),
                .paths = { "/a/1", "/a/2" },
                .details = { { "/a/1", 10, false, false }, { "/a/2", 20, false, false } } } },
            { "/a/1", "/a/2" } },
        { "only a blocked detail, flagged",
            { { .name = QStringLiteral("A"),
                .paths = { "/a/1", "/a/2" },
                .details = { { "/a/1", 0, true, true } } } },
            { "/a/1", "/a/2" } },
        { "a location two sources share",
            { { .name = QStringLiteral("A"), .paths = { "/shared", "/a/1" } },
                { .name = QStringLiteral("B"), .paths = { "/b/1", "/shared" } } },
            { "/shared", "/a/1", "/b/1" } },
        { "an unselected source",
            { { .name = QStringLiteral("A"), .paths = { "/a/1" } },
                { .name = QStringLiteral("B"), .paths = { "/b/1" }, .selected = false } },
            { "/a/1" } },
    };
    for (const Case& c : cases) {
        QList<PrivacyItemPtr> items;
        for (const Source& s : c.sources)
            items << item(s);
        state = std::make_unique<PrivacyScreenState>(services());
        showScreenWith(items);
        QList<QByteArray> paths = state->cleanPaths();
        QList<QByteArray> expected = raw(c.expected);
        // The order of the paths is not part of what is checked, so both lists are sorted; a path
        // listed twice would still show as a difference.
        std::sort(paths.begin(), paths.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(paths, expected) << c.what;
    }
}

TEST_F(PrivacyScreenStateTest, ACleanConfirmsWhatMovesThenMovesItsPathsReportsAndMeasuresAgain)
{
    showScreenWith(all());
    state->openDetail(chrome);
    // Unchecks the cache of 2000 bytes, which leaves the history's 1000 to be counted and moved.
    chrome->details().first()->setSelected(false);
    state->finishDetail();
    // The confirmation counts the source and what its clean moves: the detail left checked.
    EXPECT_EQ(state->confirmCopy(),
        (OVConfirmCopy::Copy { QStringLiteral("Przenieść do Kosza ślady z 1 źródła (")
                + OV3::Format::fileSize(1000) + QStringLiteral(")?"),
            QStringLiteral("Pliki trafią do Kosza - można je przywrócić."),
            QStringLiteral("Przenieś do Kosza") }));
    EXPECT_EQ(state->footerLine(),
        QStringLiteral("Wybrano 1 z 4 źródeł · ") + OV3::Format::fileSize(1000));
    state->setConfirmClean(true);
    EXPECT_TRUE(state->confirmClean());
    // The dialog closes, then starts the clean.
    state->setConfirmClean(false);
    state->clean();
    EXPECT_TRUE(state->cleaning());
    // While the clean runs, neither a second clean nor a new scan may be started.
    EXPECT_FALSE(state->canClean());
    EXPECT_FALSE(state->canRescan());
    ASSERT_EQ(cleans.size(), 1u);
    // The request holds the checked detail and not the source's other path.
    EXPECT_EQ(cleans.front()->paths, raw({ "/c/History" }));

    // The engine reports one element moved and 1000 bytes freed; the toast and the log take their
    // numbers from this answer.
    finishClean({ 1, 1000 });
    EXPECT_FALSE(state->cleaning());
    // The end of the clean has already started the next scan, so the state goes from cleaning to
    // scanning without a call from the test.
    EXPECT_TRUE(state->scanning());
    ASSERT_EQ(scans.size(), 1u);
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(
        shown[0].title, QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(1000) + u'.');
    EXPECT_EQ(shown[0].message,
        QStringLiteral("Pliki są w Koszu - jeśli czegoś zabraknie, przywrócisz je stamtąd."));
    EXPECT_FALSE(shown[0].hasAction());
    EXPECT_EQ(logLines().last(),
        QStringLiteral("[INFO] [privacy] Prywatność 3.0: wyczyszczono 1 elementów, zwolniono ")
            + OV3::Format::fileSize(1000));

    finishScan({ slack });
    // The new list replaces the old one, and the selected count follows it: Slack is not selected,
    // so it is zero.
    EXPECT_EQ(state->items(), QList<PrivacyItemPtr> { slack });
    EXPECT_EQ(state->selectedCount(), 0);
}

// The logs folder holds the crash reports, a source of its own, measured apart from it; an
// empty location is found and moves, but holds nothing.
TEST_F(PrivacyScreenStateTest, TheFooterAndTheConfirmationCountWhatTheCleanMoves)
{
    // CrashReporter has a path but no detail, which is how an empty location looks here. The
    // reports' folder lies below "/L/Logs", yet its 40 000 bytes are not part of the 50 000.
    const PrivacyItemPtr logs = item({ .name = QStringLiteral("Dzienniki diagnostyczne"),
        .category = C::diagnosticLogs,
        .size = 50'000,
        .paths = { "/L/Logs", "/L/CrashReporter" },
        .details = { { "/L/Logs", 50'000 } } });
    const PrivacyItemPtr reports = item({ .name = QStringLiteral("Raporty awarii"),
        .category = C::crashReports,
        .size = 40'000,
        .paths = { "/L/Logs/DiagnosticReports" },
        .details = { { "/L/Logs/DiagnosticReports", 40'000 } } });
    const PrivacyItemPtr browser = item({ .name = QStringLiteral("Brave"),
        .category = C::brave,
        .size = 23'000,
        .paths = { "/b/Cache", "/b/History" },
        .details = { { "/b/Cache", 20'000 }, { "/b/History", 3000 } } });
    const QList<PrivacyItemPtr> items { logs, reports, browser };
    // Checks the footer and the confirmation against the same numbers, so that the two cannot
    // drift apart. The wording fits the counts used here, 2 and 3.
    const auto expectTotals = [&](const char* what, int sources, qint64 bytes) {
        EXPECT_EQ(state->footerLine(),
            QStringLiteral("Wybrano %1 z 3 źródeł · ").arg(sources) + OV3::Format::fileSize(bytes))
            << what;
        EXPECT_EQ(state->confirmCopy().title,
            QStringLiteral("Przenieść do Kosza ślady z %1 źródeł (").arg(sources)
                + OV3::Format::fileSize(bytes) + QStringLiteral(")?"))
            << what;
    };
    showScreenWith(items);
    // 50 000 + 40 000 + 23 000 = 113 000.
    expectTotals("all three", 3, 113'000);

    reports->setSelected(false);
    state->selectionChanged();
    // Without the reports 73 000 remain. The logs keep their full 50 000, as the reports were not
    // in that figure.
    expectTotals("the reports spared", 2, 73'000);

    state->openDetail(browser);
    browser->details()[0]->setSelected(false);
    state->finishDetail();
    // The cache's 20 000 go, so the browser adds 3000 to the logs' 50 000.
    expectTotals("the browser's cache unchecked in its sheet", 2, 53'000);

    // A location two sources share moves once.
    const PrivacyItemPtr twice = item({ .name = QStringLiteral("Brave - kopia"),
        .category = C::brave,
        .size = 20'000,
        .paths = { "/b/Cache" },
        .details = { { "/b/Cache", 20'000 } } });
    // Checked again, so that the browser's cache is the same chosen location as the one in
    // `twice`.
    browser->details()[0]->setSelected(true);
    state = std::make_unique<PrivacyScreenState>(services());
    showScreenWith({ logs, twice, browser });
    // Three sources, but "/b/Cache" counts once: 50 000 + 20 000 + 3000 = 73 000, where a plain
    // sum would give 93 000.
    expectTotals("a shared location", 3, 73'000);
}

TEST_F(PrivacyScreenStateTest, ACleanOutlivesItsScreenButDoesNotMeasureAgain)
{
    showScreenWith(all());
    state->clean();
    // The clean is still waiting for its answer when its screen goes. The toasts and the log
    // belong to the fixture, so the outcome can still be told.
    state.reset();
    finishClean({ 0, 0 });
    EXPECT_TRUE(scans.empty());
    // Neither of the Chrome source's two locations moved: no success is told.
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Nic nie zostało przeniesione."));
    EXPECT_EQ(shown[0].message, QStringLiteral("Nie udało się przenieść do Kosza 2 elementów."));
    EXPECT_TRUE(shown[0].isFailure());
    EXPECT_TRUE(logLines().last().endsWith(
        QStringLiteral("wyczyszczono 0 elementów, zwolniono ") + OV3::Format::fileSize(0)));
}

TEST_F(PrivacyScreenStateTest, ACleanThatMovedOnlyPartTellsWhatStayed)
{
    showScreenWith(all());
    state->clean();
    // One of the two Chrome paths moved, so the message has to speak of one element left behind.
    finishClean({ 1, 2000 });
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(
        shown[0].title, QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(2000) + u'.');
    EXPECT_EQ(shown[0].message,
        QStringLiteral("Nie udało się przenieść do Kosza 1 elementu. Pozostałe pliki są w Koszu - "
                       "jeśli czegoś zabraknie, przywrócisz je stamtąd."));
    // Something did move, so the toast keeps its success title and is not marked as a failure.
    EXPECT_FALSE(shown[0].isFailure());
}

TEST_F(PrivacyScreenStateTest, ProfilesTheScanCouldNotOpenAreNamedAndNoCleanMacIsClaimed)
{
    // `line` is the sentence about unread profiles; it is empty when the scan read everything.
    struct Case {
        QList<PrivacyItemPtr> items;
        QStringList passedOver;
        QString head;
        QString line;
    };
    const QString sources = OV3::Format::fileSize(3000)
        + QStringLiteral(" historii i danych stron z 1 źródła. Hasła, zakładki i konta zostają.");
    // An empty list alone allows the claim of a clean Mac; an empty list with an unread profile
    // gets the weaker heading. One unread profile is named in the singular, two are counted and
    // listed. The last name ends in U+202E, a character that reverses the direction of text, and
    // has to appear as a visible mark instead.
    const Case cases[] = {
        { {}, {}, QStringLiteral("Brak śladów. Twój Mac jest czysty."), {} },
        { {}, { QStringLiteral("Google Chrome - Profile 2") },
            QStringLiteral("Brak śladów w tym, co udało się odczytać."),
            QStringLiteral("Nie udało się odczytać profilu Google Chrome - Profile 2, więc jego "
                           "śladów tu nie ma.") },
        { { chrome }, { QStringLiteral("Brave - Default"), QStringLiteral("Firefox - x\u202e") },
            sources,
            QStringLiteral("Nie udało się odczytać 2 profili przeglądarek (Brave - Default, "
                           "Firefox - x⟨RLO⟩), więc ich śladów tu nie ma.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        state = std::make_unique<PrivacyScreenState>(services());
        // Goes without showScreenWith(), which has no way to pass on the unread profiles.
        state->appeared();
        finishScan(c.items, c.passedOver);
        EXPECT_EQ(state->headLine(), c.head);
        EXPECT_EQ(state->passedOverLine(), c.line);
    }
}

TEST_F(PrivacyScreenStateTest, TheFirstAppearanceReadsTheCardsOnceAfterTheScan)
{
    networks = { { QStringLiteral("Dom"), 0 } };
    setDevices({ { QStringLiteral("aa"), QStringLiteral("AirPods"), false, std::nullopt } });
    state->appeared();
    // The scan is still running here, and the cards have to wait for it.
    EXPECT_EQ(wifiReads, 0);
    finishScan({ chrome });
    waitForBluetooth();
    EXPECT_EQ(wifiReads, 1);
    EXPECT_EQ(bluetoothReads, 1);
    EXPECT_EQ(state->wifiNetworks(), networks);
    ASSERT_EQ(state->bluetoothDevices().size(), 1);

    // The state already has a source and a network, so appearing again starts neither a scan nor
    // another reading.
    state->appeared();
    waitForBluetooth();
    EXPECT_TRUE(scans.empty());
    EXPECT_EQ(wifiReads, 1);
    EXPECT_EQ(bluetoothReads, 1);
}

TEST_F(PrivacyScreenStateTest, AnEmptyWiFiListIsReadAgainOnTheNextAppearance)
{
    // No sources and no networks: nothing was found, so nothing counts as loaded.
    showScreenWith({});
    waitForBluetooth();
    EXPECT_EQ(wifiReads, 1);
    // No sources: the next appearance measures again, then reads the lists again.
    state->appeared();
    finishScan({});
    waitForBluetooth();
    EXPECT_EQ(wifiReads, 2);
    EXPECT_EQ(bluetoothReads, 2);
}

TEST_F(PrivacyScreenStateTest, GrantedAccessMeasuresAgainOnlyWhenIdle)
{
    showScreenWith({ safariBlocked });
    // Losing access, or still lacking it, is no reason to measure again.
    state->fullDiskAccessChanged(false);
    EXPECT_TRUE(scans.empty());
    state->fullDiskAccessChanged(true);
    EXPECT_EQ(scans.size(), 1u);
    // A scan is already running, so the second notice must not add another to the queue.
    state->fullDiskAccessChanged(true);
    EXPECT_EQ(scans.size(), 1u);
    finishScan({ chrome });
    EXPECT_EQ(state->items(), QList<PrivacyItemPtr> { chrome });
}

TEST_F(PrivacyScreenStateTest, ARunningScanKeepsTheListAndAScanLeftBehindIsDropped)
{
    showScreenWith({ chrome });
    state->startScan();
    EXPECT_EQ(state->items(), QList<PrivacyItemPtr> { chrome });
    // During a repeated scan the heading keeps describing the known sources; the searching text
    // belongs to a scan with an empty list.
    EXPECT_TRUE(state->headLine().contains(QStringLiteral("z 1 źródła")));
    state.reset();
    finishScan({ slack });
    // The one line comes from the first scan. The second was answered after its state had gone and
    // leaves no trace in the log.
    EXPECT_EQ(logLines().size(), 1);
}

TEST_F(
    PrivacyScreenStateTest, AnEngineThatHasAlreadyAnsweredLeavesEachFlowRunningUntilItIsHandedOver)
{
    // Answers ready before the state attaches to them: each call still returns with its flow
    // under way, as the screen shows it, and the answer is applied after.
    int listed = 0;
    PrivacyScreenState::Services s = services();
    // Counts the scans, since a ready answer leaves nothing in the fixture's queue to count.
    s.list = [&] {
        ++listed;
        return QtFuture::makeReadyFuture(PrivacyCleaner::Listing { { chrome }, {} });
    };
    s.clean = [](QList<QByteArray>, PrivacyCleaner::Move) {
        return QtFuture::makeReadyFuture(PrivacyCleaner::CleanResult { 1, 1000 });
    };
    s.removeWiFi = [](QStringList) {
        return QtFuture::makeReadyFuture(WiFiRemovalResult { WiFiRemovalResult::Removed { 1 } });
    };
    s.wifiDates
        = [] { return QtFuture::makeReadyFuture(std::optional(PrivacyScreenState::WiFiDates {})); };
    networks = { { QStringLiteral("Dom"), 0 } };
    // Replaces the state from SetUp, which was built with the queued engines.
    state = std::make_unique<PrivacyScreenState>(s);

    state->appeared();
    EXPECT_TRUE(state->scanning());
    // The answer exists already, but it must wait for the event loop and not be applied inside the
    // call.
    EXPECT_TRUE(state->items().isEmpty());
    EXPECT_EQ(wifiReads, 0) << "the cards are read after the scan";
    settle();
    EXPECT_FALSE(state->scanning());
    EXPECT_EQ(state->items(), QList<PrivacyItemPtr> { chrome });
    EXPECT_EQ(wifiReads, 1);
    // Ends the Bluetooth reading that the scan set off before the next flow is started.
    waitForBluetooth();

    state->clean();
    EXPECT_TRUE(state->cleaning());
    EXPECT_EQ(listed, 1);
    // Both the move and the scan after it have ready answers, so one settle() carries the state
    // through the two.
    settle();
    EXPECT_FALSE(state->cleaning());
    EXPECT_FALSE(state->scanning());
    EXPECT_EQ(listed, 2) << "the clean measures again";
    const QList<OV3ToastItem> shown = shownToasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(
        shown[0].title, QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(1000) + u'.');

    state->setSSIDSelected(QStringLiteral("Dom"), true);
    state->removeSelectedWiFi();
    EXPECT_TRUE(state->removingWiFi());
    // The result is told when the answer is applied, not when the removal starts.
    EXPECT_FALSE(state->wifiMessage());
    settle();
    EXPECT_FALSE(state->removingWiFi());
    // The engine reported one network removed, hence the singular form. The selection is emptied
    // as well, so the same name is not asked for twice.
    EXPECT_EQ(state->wifiMessage(), QStringLiteral("Usunięto 1 sieć."));
    EXPECT_TRUE(state->selectedSSIDs().isEmpty());

    state->loadWifiDates();
    EXPECT_TRUE(state->loadingWifiDates());
    EXPECT_FALSE(state->wifiDates());
    settle();
    EXPECT_FALSE(state->loadingWifiDates());
    // The answer is an empty set of dates, which is not the same as no answer: before settle()
    // there was no value at all.
    EXPECT_EQ(state->wifiDates(), std::optional(PrivacyScreenState::WiFiDates {}));
}
