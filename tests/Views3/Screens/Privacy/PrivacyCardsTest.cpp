/*
 * Drives the privacy screen's state object through the Wi-Fi and Bluetooth cards and checks both
 * the state and the Polish texts built from it. A test first fills the fake networks or devices,
 * then shows the screen, which reads them, and then selects, removes or asks for dates. Wi-Fi
 * removals and date readings stay pending until the test finishes them by hand, so the in-between
 * state can be checked. Bluetooth removal reports its message at once, but the list read after it
 * has to be waited for. Read counters in the fixture show whether a list was fetched again.
 */
#include "Views3/Screens/Privacy/PrivacyCardTexts.h"

#include "PrivacyScreenFixture.h"

namespace
{

namespace T = PrivacyCardTexts;
using Removed = WiFiRemovalResult::Removed;
using Partial = WiFiRemovalResult::Partial;
using Failed = WiFiRemovalResult::Failed;
using Cancelled = WiFiRemovalResult::Cancelled;

class PrivacyCardsTest : public PrivacyScreenFixture
{
protected:
    // Replaces the fake networks and then shows the screen. The networks must be in place first,
    // because showing the screen reads them; that is the one read the counters expect before a
    // removal. The wait lets the Bluetooth reading started along with it finish, so it can't land
    // in the middle of a test.
    void listNetworks(const QStringList& names)
    {
        networks.clear();
        for (qsizetype i = 0; i < names.size(); ++i)
            networks << WiFiNetwork { names[i], int(i) };
        showScreenWith({ item({ .name = QStringLiteral("X") }) });
        waitForBluetooth();
    }
    // The Bluetooth counterpart of listNetworks: devices first, then the screen, then the wait, as
    // the device list arrives later than the call that shows the screen.
    void listDevices(QList<BluetoothDevice> list)
    {
        setDevices(std::move(list));
        showScreenWith({ item({ .name = QStringLiteral("X") }) });
        waitForBluetooth();
    }
    // Uses one short text for both leading fields, so a test can select a device by the same "aa"
    // it was built with. By default the device is not connected and has no last date.
    static BluetoothDevice device(
        const char* address, bool connected = false, std::optional<QDateTime> last = std::nullopt)
    {
        return { QString::fromLatin1(address), QString::fromLatin1(address), connected, last };
    }
};

} // namespace

TEST_F(PrivacyCardsTest, EveryWiFiRemovalResultHasItsMessageAndItsEffect)
{
    struct Case {
        WiFiRemovalResult result;
        std::optional<QString> message;
        bool selectionEmptied;
    };
    const QString settings
        = QStringLiteral(" o nietypowej nazwie - usuń je w Ustawieniach systemowych.");
    // The message changes with the removed count: with 0 removed the partial result speaks only of
    // the skipped networks, with 1 it starts with "Usunięto 1." The skipped names contain a quote
    // or a dollar sign and are counted in the message, not listed. A cancelled removal has no
    // message at all, which differs from an empty one.
    const Case cases[] = {
        { { Removed { 1 } }, QStringLiteral("Usunięto 1 sieć."), true },
        { { Removed { 3 } }, QStringLiteral("Usunięto 3 sieci."), true },
        { { Partial { 0, { QStringLiteral("a\"b"), QStringLiteral("c$d") } } },
            QStringLiteral("Pominięto 2 sieci") + settings, true },
        { { Partial { 1, { QStringLiteral("a\"b") } } },
            QStringLiteral("Usunięto 1. Pominięto 1") + settings, true },
        { { Failed { QStringLiteral("Nie znaleziono interfejsu Wi-Fi.") } },
            QStringLiteral("Nie udało się usunąć: Nie znaleziono interfejsu Wi-Fi."), false },
        { { Cancelled {} }, std::nullopt, false },
    };
    for (const Case& c : cases) {
        // A new state per case keeps the selection and message of the previous case out. The
        // counter is reset before the screen is shown, so that first read counts as 1.
        state = std::make_unique<PrivacyScreenState>(services());
        wifiReads = 0;
        listNetworks({ QStringLiteral("Dom"), QStringLiteral("Praca") });
        state->setSSIDSelected(QStringLiteral("Praca"), true);
        state->setSSIDSelected(QStringLiteral("Dom"), true);
        ASSERT_TRUE(state->canRemoveWiFi());
        state->removeSelectedWiFi();
        EXPECT_TRUE(state->removingWiFi());
        EXPECT_FALSE(state->canRemoveWiFi());
        // While the removal runs the title ignores the count, though two networks are still
        // selected.
        EXPECT_EQ(T::wifiRemoveTitle(state->removingWiFi(), state->selectedSSIDs().size()),
            QStringLiteral("Usuwam…"));
        // The size is 1 in each pass of the loop, which relies on finishing a removal also taking
        // it off the pending list.
        ASSERT_EQ(wifiRemovals.size(), 1u);
        // The selection is a set with no fixed order, so the names are sorted before they are
        // compared.
        QStringList asked = wifiRemovals.front()->names;
        asked.sort();
        EXPECT_EQ(asked, (QStringList { QStringLiteral("Dom"), QStringLiteral("Praca") }));
        // Changes the fake system before the removal finishes. A state that reads again then sees
        // one network, and one that doesn't still shows two, which tells the cases apart below.
        networks = { { QStringLiteral("Praca"), 0 } };
        finishWiFiRemoval(c.result);

        EXPECT_FALSE(state->removingWiFi());
        EXPECT_EQ(state->wifiMessage(), c.message);
        EXPECT_EQ(T::wifiRemovalMessage(c.result), c.message);
        EXPECT_EQ(state->selectedSSIDs().isEmpty(), c.selectionEmptied);
        // The list is read again only after something was removed or skipped.
        EXPECT_EQ(wifiReads, c.selectionEmptied ? 2 : 1);
        EXPECT_EQ(state->wifiNetworks().size(), c.selectionEmptied ? 1 : 2);
        // After a failed or cancelled removal the selection stays, so the user can try again
        // straight away. After a full or partial one nothing is selected and the button is off.
        EXPECT_EQ(state->canRemoveWiFi(), !c.selectionEmptied);
    }
}

TEST_F(PrivacyCardsTest, EveryBluetoothRemovalResultHasItsMessage)
{
    struct Case {
        BluetoothDevices::UnpairResult result;
        QString message;
    };
    // Covers the Polish plural forms: 1 urządzenie, 3 urządzenia, 5 and 0 urządzeń. With a failure
    // the text switches to bare numbers, here 2 removed and 1 failed, and the failed address
    // itself is not shown.
    const Case cases[] = {
        { { 1, {} }, QStringLiteral("Usunięto 1 urządzenie.") },
        { { 3, {} }, QStringLiteral("Usunięto 3 urządzenia.") },
        { { 5, {} }, QStringLiteral("Usunięto 5 urządzeń.") },
        { { 0, {} }, QStringLiteral("Usunięto 0 urządzeń.") },
        { { 2, { QStringLiteral("cc") } },
            QStringLiteral("Usunięto 2. Nie udało się usunąć 1 - sprawdź w Ustawieniach "
                           "systemowych → Bluetooth.") },
    };
    for (const Case& c : cases) {
        state = std::make_unique<PrivacyScreenState>(services());
        bluetoothReads = 0;
        // The fixture collects the unpair calls across cases, so they are cleared to let the
        // comparison below expect exactly one.
        unpairs.clear();
        listDevices({ device("aa"), device("bb") });
        state->setDeviceSelected(QStringLiteral("aa"), true);
        state->setDeviceSelected(QStringLiteral("bb"), true);
        ASSERT_TRUE(state->canRemoveBluetooth());
        EXPECT_EQ(T::bluetoothRemoveTitle(state->selectedBluetooth().size()),
            QStringLiteral("Usuń zaznaczone (2)"));
        unpairResult = c.result;
        // Set before the removal, because the removal itself starts the next reading. Changing the
        // devices afterwards could let that reading see the old pair.
        setDevices({ device("bb") });
        state->removeSelectedBluetooth();
        // One call carries both addresses as a set; two calls with one address each would fail
        // here.
        EXPECT_EQ(
            unpairs, (QList<QSet<QString>> { { QStringLiteral("aa"), QStringLiteral("bb") } }));
        EXPECT_EQ(state->bluetoothMessage(), c.message);
        EXPECT_TRUE(state->selectedBluetooth().isEmpty());
        EXPECT_FALSE(state->canRemoveBluetooth());
        // The message and the emptied selection are there at once, but the new list is not, so the
        // read count and the devices are checked after the wait. The count of 2 is the first
        // showing plus this refresh.
        waitForBluetooth();
        EXPECT_EQ(bluetoothReads, 2);
        EXPECT_EQ(state->bluetoothDevices(), QList<BluetoothDevice> { device("bb") });
    }
}

TEST_F(PrivacyCardsTest, TheSelectionRowSelectsEverythingSelectableOrNothing)
{
    listNetworks({ "A", "B", "C", "D", "E", "F", "G" });
    const auto wifiLabel = [&] {
        return T::selectionLabel(state->selectedSSIDs().size(), state->wifiNetworks().size());
    };
    EXPECT_EQ(wifiLabel(), QStringLiteral("Zaznacz wszystkie"));
    state->toggleAllWiFi();
    EXPECT_EQ(state->selectedSSIDs().size(), 7);
    EXPECT_EQ(wifiLabel(), QStringLiteral("Odznacz"));
    // With 6 of 7 selected the label offers to select again, and the next toggle completes the
    // selection instead of clearing it. Only a toggle from the full 7 empties it.
    state->setSSIDSelected(QStringLiteral("C"), false);
    EXPECT_EQ(wifiLabel(), QStringLiteral("Zaznacz wszystkie"));
    state->toggleAllWiFi();
    EXPECT_EQ(state->selectedSSIDs().size(), 7);
    state->toggleAllWiFi();
    EXPECT_TRUE(state->selectedSSIDs().isEmpty());
    EXPECT_FALSE(state->canRemoveWiFi());

    // A connected device cannot be chosen.
    state = std::make_unique<PrivacyScreenState>(services());
    listDevices({ device("aa", true), device("bb"), device("cc") });
    state->toggleAllBluetooth();
    EXPECT_EQ(state->selectedBluetooth(), (QSet<QString> { "bb", "cc" }));
    state->toggleAllBluetooth();
    EXPECT_TRUE(state->selectedBluetooth().isEmpty());
}

TEST_F(PrivacyCardsTest, ADeviceConnectedSinceItWasChosenIsNotCountedAsChosen)
{
    listDevices({ device("aa"), device("bb") });
    state->setDeviceSelected(QStringLiteral("aa"), true);
    // The same state object stays in use and just reads again, so the earlier choice of "aa" meets
    // a list where that device is connected.
    setDevices({ device("aa", true), device("bb") });
    state->appeared();
    waitForBluetooth();
    ASSERT_EQ(state->removableBluetooth(), QList<BluetoothDevice> { device("bb") });
    EXPECT_FALSE(state->canRemoveBluetooth()) << "nothing choosable is chosen";
    // One chosen, one choosable, but not the same one.
    EXPECT_EQ(T::selectionLabel(state->chosenBluetoothCount(), state->removableBluetooth().size()),
        QStringLiteral("Zaznacz wszystkie"));
    // Selecting everything replaces the stale choice: "aa" is gone from the selection, not merely
    // hidden from the count.
    state->toggleAllBluetooth();
    EXPECT_EQ(state->selectedBluetooth(), QSet<QString> { QStringLiteral("bb") });
    EXPECT_EQ(T::selectionLabel(state->chosenBluetoothCount(), state->removableBluetooth().size()),
        QStringLiteral("Odznacz"));
    state->toggleAllBluetooth();
    EXPECT_TRUE(state->selectedBluetooth().isEmpty());
}

TEST_F(PrivacyCardsTest, WithEveryDeviceConnectedNothingCanBeChosen)
{
    listDevices({ device("aa", true), device("bb", true) });
    EXPECT_TRUE(state->removableBluetooth().isEmpty());
    // The label compares two counts, and 0 of 0 counts as fully selected. The detail sheet's
    // selectAllLabel treats its own 0 of 0 the other way.
    EXPECT_EQ(T::selectionLabel(state->selectedBluetooth().size(), 0), QStringLiteral("Odznacz"));
    state->toggleAllBluetooth();
    EXPECT_TRUE(state->selectedBluetooth().isEmpty());
    // A direct request for a connected device is ignored as well, so the rule holds in the state
    // and not just in the toggle.
    state->setDeviceSelected(QStringLiteral("aa"), true);
    EXPECT_TRUE(state->selectedBluetooth().isEmpty());
    EXPECT_FALSE(state->canRemoveBluetooth());
}

TEST_F(PrivacyCardsTest, TheDatesRowGoesFromTheButtonToTheDatesOnce)
{
    struct Case {
        std::optional<PrivacyScreenState::WiFiDates> answer;
        T::WiFiDatesRow row;
    };
    const PrivacyScreenState::WiFiDates some { { QStringLiteral("Dom"),
        { at("2025-03-14T10:00:00Z"), at("2026-01-02T08:30:00Z") } } };
    // An empty answer and no answer end in the same row. Either way the button does not come back,
    // so the password is not offered for a second time.
    const Case cases[] = {
        { some, T::WiFiDatesRow::headings },
        { PrivacyScreenState::WiFiDates {}, T::WiFiDatesRow::noDates },
        // A dismissed prompt or an unreadable file.
        { std::nullopt, T::WiFiDatesRow::noDates },
    };
    for (const Case& c : cases) {
        state = std::make_unique<PrivacyScreenState>(services());
        listNetworks({ QStringLiteral("Dom"), QStringLiteral("Praca") });
        EXPECT_EQ(T::wifiDatesRow(state->wifiDates()), T::WiFiDatesRow::button);
        EXPECT_EQ(T::datesButtonTitle(state->loadingWifiDates()),
            QStringLiteral("Pokaż daty (hasło administratora)"));
        state->loadWifiDates();
        EXPECT_TRUE(state->loadingWifiDates());
        EXPECT_EQ(T::datesButtonTitle(state->loadingWifiDates()), QStringLiteral("Czytam daty…"));
        // The row depends on whether an answer has arrived, not on the loading flag: during the
        // reading it is still the button, with another title.
        EXPECT_EQ(T::wifiDatesRow(state->wifiDates()), T::WiFiDatesRow::button);
        finishDates(c.answer);
        EXPECT_FALSE(state->loadingWifiDates());
        EXPECT_EQ(T::wifiDatesRow(state->wifiDates()), c.row);
    }
    EXPECT_EQ(T::wifiDateCells(some, QStringLiteral("Dom")),
        std::pair(QStringLiteral("14 mar 2025"), QStringLiteral("2 sty 2026")));
    // A network missing from the dates gets a dash in both cells.
    EXPECT_EQ(T::wifiDateCells(some, QStringLiteral("Praca")),
        std::pair(QStringLiteral("-"), QStringLiteral("-")));
    // A removal keeps the dates it found.
    state->setSSIDSelected(QStringLiteral("Dom"), true);
    // Carries on with the state left by the last loop case, the one answered with no dates.
    state->removeSelectedWiFi();
    finishWiFiRemoval({ Removed { 1 } });
    // The missing answer was stored as an empty set of dates, not as no value. That is what keeps
    // the row from turning back into a button, and the removal leaves it so.
    EXPECT_EQ(state->wifiDates(), std::optional(PrivacyScreenState::WiFiDates {}));
}

TEST_F(PrivacyCardsTest, BluetoothDatesShowOnceADeviceHasOneOrIsConnected)
{
    struct Case {
        QList<BluetoothDevice> devices;
        bool hasDates;
    };
    // One device with a date or a live connection is enough to show dates for the list. In the
    // cell a connected device reads "teraz" in place of a date.
    const Case cases[] = {
        { { device("aa"), device("bb") }, false },
        { { device("aa"), device("bb", false, at("2025-11-05T12:00:00Z")) }, true },
        { { device("aa"), device("bb", true) }, true },
    };
    for (const Case& c : cases) {
        state = std::make_unique<PrivacyScreenState>(services());
        listDevices(c.devices);
        EXPECT_EQ(state->bluetoothHasDates(), c.hasDates);
    }
    EXPECT_EQ(T::bluetoothDateCell(device("aa", true)), QStringLiteral("teraz"));
    EXPECT_EQ(T::bluetoothDateCell(device("aa")), QStringLiteral("-"));
    EXPECT_EQ(T::bluetoothDateCell(device("aa", false, at("2025-11-05T12:00:00Z"))),
        QStringLiteral("5 lis 2025"));
}

TEST_F(PrivacyCardsTest, DeviceNamesMapToSymbols)
{
    // Order matters in the matching. "Sony Headphones" contains "phone", which gives "Pixel phone"
    // its symbol, so the headphone names have to be tried before the phones. "Głośnik" matches
    // nothing and gets the general symbol.
    const std::pair<const char*, const char*> cases[] = {
        { "Moje słuchawki", "airpods" },
        { "AirPods Pro", "airpods" },
        { "Galaxy Buds", "airpods" },
        { "Sony Headphones", "airpods" },
        { "Magic Keyboard", "keyboard" },
        { "Klawiatura biurowa", "keyboard" },
        { "Magic Trackpad", "computermouse" },
        { "Magic Mouse", "computermouse" },
        { "Mysz Logitech", "computermouse" },
        { "Apple Watch", "applewatch" },
        { "iPhone", "iphone" },
        { "Pixel phone", "iphone" },
        { "iPad Air", "ipad" },
        { "MacBook Pro", "laptopcomputer" },
        { "iMac", "laptopcomputer" },
        { "Samsung TV", "appletv" },
        { "Głośnik", "wave.3.right" },
        // The earlier row wins.
        { "Watch Phone", "applewatch" },
    };
    for (const auto& [name, symbol] : cases)
        EXPECT_EQ(T::bluetoothSymbol(QString::fromUtf8(name)), QString::fromLatin1(symbol)) << name;
}

TEST_F(PrivacyCardsTest, HeaderAndButtonTitles)
{
    EXPECT_EQ(T::expandTitle(true, 4), QStringLiteral("Zwiń"));
    EXPECT_EQ(T::expandTitle(false, 4), QStringLiteral("Pokaż (4)"));
    EXPECT_EQ(T::wifiRemoveTitle(false, 3), QStringLiteral("Usuń zaznaczone (3)"));
    EXPECT_EQ(T::dateLabel(std::nullopt), QStringLiteral("-"));
    // The label uses the local day, not the UTC one: 23:30 UTC on 14 March is 00:30 on 15 March at
    // UTC+1. The expected text holds only in a time zone ahead of UTC.
    EXPECT_EQ(T::dateLabel(at("2025-03-14T23:30:00Z")), QStringLiteral("15 mar 2025"));

    // Collapsing keeps the selection.
    listNetworks({ QStringLiteral("Dom") });
    state->setSSIDSelected(QStringLiteral("Dom"), true);
    state->setWiFiExpanded(false);
    state->setWiFiExpanded(true);
    EXPECT_EQ(state->selectedSSIDs(), QSet<QString> { QStringLiteral("Dom") });
}

TEST_F(PrivacyCardsTest, AWiFiRemovalOrDatesReadingLeftBehindIsDropped)
{
    listNetworks({ QStringLiteral("Dom") });
    state->setSSIDSelected(QStringLiteral("Dom"), true);
    state->removeSelectedWiFi();
    state->loadWifiDates();
    // Destroys the state while both requests are pending. The two late answers that follow must
    // find nobody to deliver to; touching the old state would be a use after free.
    state.reset();
    finishWiFiRemoval({ Removed { 1 } });
    finishDates(PrivacyScreenState::WiFiDates {});
    // Nothing read the list again for a screen that is gone.
    EXPECT_EQ(wifiReads, 1);
}
