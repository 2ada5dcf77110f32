/*
 * Lets tests run the privacy screen's state without an engine and decide when each answer arrives.
 * The services handed to the state put a pending promise in a queue for a scan, clean, Wi-Fi
 * removal or dates reading; a finish call answers the oldest one and runs the event loop until the
 * state has taken it in. A flow therefore has to be started before it can be finished. The Wi-Fi
 * list and the unpairing answer at once, while the Bluetooth list is read on a pool thread and
 * sits behind a mutex.
 */
#pragma once

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Screens/Privacy/PrivacyScreenState.h"
#include "support/LoggedLines.h"
#include "support/ManualScheduler.h"
#include "support/ShownToasts.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

// A moment written in ISO 8601 ("2025-03-14T10:00:00Z").
inline QDateTime at(const char* iso)
{
    // A trailing "Z" gives a time in UTC; text that does not parse gives an invalid QDateTime, not
    // an error.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The privacy screen's state over engines the test answers by hand: every scan, clean,
// Wi-Fi removal and dates reading waits until the test finishes it. The Wi-Fi and
// Bluetooth lists are what the test put in; the toast centre and the log are real.
class PrivacyScreenFixture : public ::testing::Test
{
protected:
    // One answer still owed to the state. It takes a single result and closes the promise, so
    // finish() is meant to be called once.
    template <typename T> struct Pending {
        QPromise<T> promise;
        void finish(T value)
        {
            promise.addResult(std::move(value));
            promise.finish();
        }
    };
    using Scan = Pending<PrivacyCleaner::Listing>;
    // Also keeps the paths the state asked to move, so that a test can check the request before
    // answering it.
    struct Clean : Pending<PrivacyCleaner::CleanResult> {
        QList<QByteArray> paths;
    };
    struct WiFiRemoval : Pending<WiFiRemovalResult> {
        QStringList names;
    };
    using DatesReading = Pending<std::optional<PrivacyScreenState::WiFiDates>>;

    QTemporaryDir dir;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    AppLogger logger { dir.filePath("log") };
    std::deque<std::shared_ptr<Scan>> scans;
    std::deque<std::shared_ptr<Clean>> cleans;
    std::deque<std::shared_ptr<WiFiRemoval>> wifiRemovals;
    std::deque<std::shared_ptr<DatesReading>> datesReadings;
    QList<WiFiNetwork> networks;
    int wifiReads = 0;
    // Guards `devices`, which a pool thread may read while the test replaces it. The count of
    // those reads is atomic for the same reason; the Wi-Fi count is a plain int.
    std::mutex devicesMutex;
    QList<BluetoothDevice> devices;
    std::atomic<int> bluetoothReads = 0;
    QList<QSet<QString>> unpairs;
    BluetoothDevices::UnpairResult unpairResult;
    std::unique_ptr<PrivacyScreenState> state;
    // A default-made QLocale copies the current default, and this one is made before SetUp changes
    // it, so it holds the value to put back.
    QLocale previousLocale;

    void SetUp() override
    {
        // The expected texts and sizes are Polish, so the locale is fixed before the state is
        // built and does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        state = std::make_unique<PrivacyScreenState>(services());
    }
    void TearDown() override
    {
        // The state goes first so that it cannot start another reading, and then the pool is
        // waited for.
        state.reset();
        // A Bluetooth reading the state started may still be reading this fixture's list.
        PrivacyScreenState::bluetoothPool().waitForDone();
        QLocale::setDefault(previousLocale);
    }

    // Starts the promise before its future is handed out, so the state sees a running task. The
    // queue keeps a share of it: a QPromise destroyed unfinished cancels its future.
    template <typename P> static auto start(std::deque<std::shared_ptr<P>>& queue)
    {
        auto pending = std::make_shared<P>();
        pending->promise.start();
        queue.push_back(pending);
        return pending;
    }

    PrivacyScreenState::Services services()
    {
        PrivacyScreenState::Services s;
        s.list = [this] { return start(scans)->promise.future(); };
        // The kind of move is ignored; the paths are kept for the test to look at.
        s.clean = [this](QList<QByteArray> paths, PrivacyCleaner::Move) {
            auto pending = start(cleans);
            pending->paths = std::move(paths);
            return pending->promise.future();
        };
        s.rememberedWiFi = [this] {
            ++wifiReads;
            return networks;
        };
        s.removeWiFi = [this](QStringList names) {
            auto pending = start(wifiRemovals);
            pending->names = std::move(names);
            return pending->promise.future();
        };
        s.wifiDates = [this] { return start(datesReadings)->promise.future(); };
        s.pairedBluetooth = [this] {
            std::lock_guard lock(devicesMutex);
            ++bluetoothReads;
            return devices;
        };
        // Notes the addresses asked for and gives back the result the test prepared, with no step
        // to finish.
        s.unpair = [this](QSet<QString> addresses) {
            unpairs << addresses;
            return unpairResult;
        };
        s.toasts = &toasts;
        s.logger = &logger;
        return s;
    }

    void setDevices(QList<BluetoothDevice> list)
    {
        std::lock_guard lock(devicesMutex);
        devices = std::move(list);
    }

    // One delivered answer can post further events, such as those of a scan begun by a finished
    // clean, so the loop is run several times.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Answers in the order of asking. The entry leaves the queue before it is finished, because
    // the answer may start a new flow that joins the same queue; the local pointer keeps the
    // promise alive meanwhile. An empty queue fails the test, yet the caller goes on.
    template <typename T, typename P> static void finishOldest(std::deque<P>& queue, T value)
    {
        ASSERT_FALSE(queue.empty()) << "nothing is waiting";
        auto pending = queue.front();
        queue.pop_front();
        pending->finish(std::move(value));
        settle();
    }
    void finishScan(QList<PrivacyItemPtr> items, QStringList passedOver = {})
    {
        finishOldest(scans, PrivacyCleaner::Listing { std::move(items), std::move(passedOver) });
    }
    void finishClean(PrivacyCleaner::CleanResult result) { finishOldest(cleans, result); }
    void finishWiFiRemoval(WiFiRemovalResult result) { finishOldest(wifiRemovals, result); }
    void finishDates(std::optional<PrivacyScreenState::WiFiDates> dates)
    {
        finishOldest(datesReadings, std::move(dates));
    }

    // Waits until every Bluetooth reading has ended and its answer reached the state.
    static void waitForBluetooth()
    {
        // Waiting for the pool ends the readings themselves; their answers still need the event
        // loop to reach the state.
        ASSERT_TRUE(PrivacyScreenState::bluetoothPool().waitForDone(10'000));
        settle();
    }

    // The first scan of the screen, answered with `items`.
    void showScreenWith(QList<PrivacyItemPtr> items)
    {
        // appeared() must come first: it is what puts the scan in the queue that finishScan()
        // answers.
        state->appeared();
        finishScan(std::move(items));
    }

    QStringList logLines() { return loggedLines(logger); }

    QList<OV3ToastItem> shownToasts() { return drainToasts(toasts, *scheduler); }

    // The order of the fields matters, as the tests fill them by position: path, size, blocked,
    // selected.
    struct Detail {
        QString path;
        qint64 size = 100;
        bool blocked = false;
        bool selected = true;
    };
    // Defaults describe an ordinary, selected Chrome source of 1000 bytes, so a test names just
    // what differs. The size is not worked out from the details; a test that needs the two to
    // agree has to write matching numbers.
    struct Source {
        QString name;
        PrivacyCategory category = PrivacyCategory::chrome;
        qint64 size = 1000;
        QStringList paths {};
        QList<Detail> details {};
        bool selectedByDefault = true;
        bool blocked = false;
        std::optional<QString> warning {};
        bool selected = true;
    };

    static PrivacyItemPtr item(const Source& s)
    {
        PrivacyItem::Fields fields;
        fields.category = s.category;
        fields.name = s.name;
        for (const QString& path : s.paths)
            fields.paths << path.toUtf8();
        fields.sizeBytes = s.size;
        for (const Detail& d : s.details)
            fields.details << std::make_shared<PrivacyDetail>(
                d.path, d.path.toUtf8(), d.size, d.blocked, d.selected);
        fields.selectedByDefault = s.selectedByDefault;
        fields.blockedByFDA = s.blocked;
        fields.dangerWarning = s.warning;
        fields.selected = s.selected;
        return std::make_shared<PrivacyItem>(std::move(fields));
    }

    // The state passes locations as raw bytes, so expected paths are turned into the same form.
    static QList<QByteArray> raw(const QStringList& paths)
    {
        QList<QByteArray> found;
        for (const QString& path : paths)
            found << path.toUtf8();
        return found;
    }
};
