/*
 * Wires the fakes into the application's services and plays the web service by hand. The
 * constructor puts the fakes behind their seams, and services() builds the callbacks an AppState
 * receives. A check or heartbeat adds a line to `calls` and parks its callback in a queue; the
 * reply methods later take the oldest one and run it. The callbacks capture the harness, so it has
 * to outlive the states and checks built from them.
 */
#include "support/ShellHarness.h"

#include "Platform/Paths.h"
#include "support/TestFiles.h"

#include <QJsonDocument>

#include <QRegularExpression>
#include <gtest/gtest.h>

// Holds a reference to the harness's counter, not a count of its own. The counter is declared
// before the seam that holds this object, so it is destroyed after the seam.
class ShellHarness::CountingAppearance : public AppearanceApplier
{
public:
    explicit CountingAppearance(int& count)
        : count_(count)
    {
    }
    void applyDark() override { ++count_; }

private:
    int& count_;
};

// The initialisers rely on the declaration order in the class: the log folder comes before the
// logger that writes there, and the public fakes come before the seams that install them.
ShellHarness::ShellHarness()
    : logger_(std::make_unique<AppLogger>(logFolder_.path()))
    , workspaceSeam_(workspace)
    , gateSeam_(gate)
    , volumesSeam_(volumes)
    , bundleSeam_(bundle)
    , appearanceSeam_(std::make_shared<CountingAppearance>(appearanceApplied))
    , wholeDiskSeam_(wholeDisk)
    , powerSeam_(power)
{
    wholeDisk->root = wholeDiskFolder_.path();
    bundle->values.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1.9"));
    setChannel(QStringLiteral("direct"));
}

TemperatureMonitor& ShellHarness::monitor()
{
    // Built once, on the first call, with the settings seam that is current at that moment; later
    // calls return the same object.
    if (!monitor_)
        monitor_ = std::make_unique<TemperatureMonitor>(
            TemperatureMonitor::Sources { smc, host, gpus, std::make_shared<FakeSystemInfo>(),
                power, disks, Platform::Seam<Platform::Settings>::current(), tray, logger_.get(),
                QStringLiteral("pl.orvelune.zorbelin"), &clock, processes, workspace });
    return *monitor_;
}

// Members go in reverse order of declaration, so monitor_, declared last, goes first, while the
// logger and clock it points to still exist.
ShellHarness::~ShellHarness() = default;

void ShellHarness::completeOnboarding()
{
    settings->setValue(QStringLiteral("orvelune.hasCompletedOnboarding"), true);
    settings->setValue(QStringLiteral("orvelune.onboardingVersion"), 3);
}

void ShellHarness::setChannel(const QString& channel)
{
    // A null string removes the key altogether, while an empty but non-null one is stored as a
    // value.
    if (channel.isNull())
        bundle->values.remove(QStringLiteral("OrveluneDistributionChannel"));
    else
        bundle->values.insert(QStringLiteral("OrveluneDistributionChannel"), channel);
}

void ShellHarness::setDisk(qint64 total, qint64 free)
{
    // The key is the path that stands for "/" under the paths in force at this call, so a fake Mac
    // has to be installed before the capacity is set.
    volumes->capacities.insert(
        Platform::paths().system(QStringLiteral("/")), { total, free, std::nullopt });
}

void ShellHarness::setLaptopReadings()
{
    smc->table.addFloat("TC0P", 58.4f);
    smc->table.addFloat("TG0P", 49.0f);
    smc->table.add("FNum", "ui8 ", QByteArray(1, '\x01'));
    smc->table.addFloat("F0Ac", 2150.0f);
    power->setCharge(76, true);
    // 9ll << 30 is 9,663,676,416, or 9 GiB counted in bytes; the ll suffix is needed because that
    // value does not fit a 32-bit int.
    host->setVm(Platform::VmStatistics { 9ll << 30, 0, 2ll << 30, 1ll << 29 });
}

UpdateChecker::Services ShellHarness::updateServices()
{
    UpdateChecker::Services services;
    services.clock = &clock;
    services.logger = logger_.get();
    // Nothing is answered here: the reply waits in checks_ until replyToCheck releases it, so a
    // test can look at the state in between.
    services.checkUpdate = [this](const QString& version, UpdateChecker::Reply reply) {
        calls << QStringLiteral("check_update ") + version;
        checks_.push_back(std::move(reply));
    };
    services.macStateChecks = [this] { calls << QStringLiteral("mac-state checks"); };
    services.notifyUpdate
        = [this](const QString& version) { calls << QStringLiteral("notify ") + version; };
    services.windowOnScreen = [this] { return windowOnScreen; };
    return services;
}

AppState::Services ShellHarness::services()
{
    // Starts from the defaults, so a service not replaced below keeps its default.
    AppState::Services services = AppState::Services::defaults();
    services.clock = &clock;
    services.logger = logger_.get();
    services.ping = [this](std::function<void()> done) {
        calls << QStringLiteral("ping");
        pings_.push_back(std::move(done));
    };
    services.updates = updateServices();
    services.releases = {
        { QStringLiteral("2.1.9"), QStringLiteral("Nowości 2.1.9"), {} },
        { QStringLiteral("2.1.8"), QStringLiteral("Nowości 2.1.8"), {} },
    };
    services.smartCare.scanOverride = smartCare.scanOverride();
    // Creates the monitor if need be; the state gets a plain pointer, and the harness stays the
    // owner.
    services.monitor = &monitor();
    return services;
}

std::unique_ptr<AppState> ShellHarness::makeState()
{
    return std::make_unique<AppState>(services());
}

void ShellHarness::replyToCheck(bool success, const std::optional<QJsonObject>& data)
{
    ASSERT_FALSE(checks_.empty());
    // The reply leaves the queue before it runs, so pendingChecks() no longer counts it, and a
    // check started from inside it queues behind the others.
    UpdateChecker::Reply reply = std::move(checks_.front());
    checks_.pop_front();
    reply(success, data);
}

void ShellHarness::replyNoUpdate()
{
    replyToCheck(true, QJsonDocument::fromJson(R"({"data":{"update_available":false}})").object());
}

void ShellHarness::replyUpdate(const QString& version)
{
    QJsonObject answer { { QStringLiteral("update_available"), true },
        { QStringLiteral("latest_version"), version },
        { QStringLiteral("download_url"),
            QStringLiteral("https://download.example.test/Zorbelin.dmg") } };
    replyToCheck(true, QJsonObject { { QStringLiteral("data"), answer } });
}

void ShellHarness::replyToPing()
{
    ASSERT_FALSE(pings_.empty());
    // Taken off the queue before the call, as in replyToCheck, so a ping sent from inside `done`
    // is queued normally.
    auto done = std::move(pings_.front());
    pings_.pop_front();
    done();
}

QStringList ShellHarness::logLines()
{
    // The lines are read back from the log file, so the logger is flushed first.
    logger_->flush();
    // Anchored to the start, so just the first bracketed part goes: "[12:00] [scan] done" becomes
    // "[scan] done".
    static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]*\\] "));
    QStringList lines;
    for (const QString& line :
        QString::fromUtf8(TestFiles::read(logger_->logPath())).split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            lines << QString(line).remove(stamp);
    }
    return lines;
}

QStringList ShellHarness::logLines(const QString& category)
{
    const QString tag = QStringLiteral("[") + category + QStringLiteral("] ");
    QStringList matching;
    for (const QString& line : logLines()) {
        // The tag may stand anywhere in the line, and what follows its first occurrence is kept:
        // for "scan", "[scan] done" gives "done".
        const qsizetype at = line.indexOf(tag);
        if (at >= 0)
            matching << line.mid(at + tag.size());
    }
    return matching;
}
