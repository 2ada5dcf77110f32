#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class AppLogger;
struct ZnalezionyInstalator;
namespace Platform
{
class HttpTransfer;
struct HttpReply;
} // namespace Platform

// Brings an update's disk image from the maker's download domain to the installer on it:
// the download into a folder of its own under the temporary folder, the attach, the search
// and the hand-off. One run at a time, observed by the update sheet and the settings screen
// alike, so a download started in one shows in the other. Main thread only; everything the
// user learns reaches the views through phase(), details go to the log ("update").
class UpdateInstaller : public QObject
{
    Q_OBJECT
public:
    struct Phase {
        enum class Kind { idle, downloading, opening, failed };
        Kind kind = Kind::idle;
        // The downloaded fraction, 0 to 1, while downloading.
        double progress = 0;
        // What the user reads after a failure; empty after a cancellation.
        QString text;

        static Phase idle() { return {}; }
        static Phase downloading(double progress) { return { Kind::downloading, progress, {} }; }
        static Phase opening() { return { Kind::opening, 0, {} }; }
        static Phase failed(const QString& text) { return { Kind::failed, 0, text }; }
        bool isUnderWay() const { return kind == Kind::downloading || kind == Kind::opening; }
        bool operator==(const Phase&) const = default;
    };

    // "Pobieram… 99 %": the progress cut to a whole per cent, as every view of a download
    // writes it.
    static QString progressText(double progress);

    static UpdateInstaller& shared();
    // shared() writes to the application's log; a test gives its own.
    explicit UpdateInstaller(AppLogger& logger, QObject* parent = nullptr);
    ~UpdateInstaller() override;

    const Phase& phase() const { return phase_; }

    // Starts a run and returns at once; ignored while one is under way.
    void downloadAndOpen(const QUrl& url);
    // Ends a download (not a hand-off already opening) and returns to idle; the cancelled
    // transfer's end then shows as a failure without a text.
    void cancel();

Q_SIGNALS:
    void phaseChanged();

private:
    struct Download;

    void setPhase(const Phase& phase);
    void logFailure(const QString& message, const QString& logCategory);
    void finished(
        quint64 run, const std::shared_ptr<Download>& download, const Platform::HttpReply& reply);
    void otworz(const std::shared_ptr<Download>& download);
    void handOff(quint64 run, const ZnalezionyInstalator& found);

    AppLogger& logger_;
    Phase phase_;
    // The newest run; an older run's late reports are never applied over it.
    quint64 run_ = 0;
    bool cancelled_ = false;
    std::shared_ptr<Platform::HttpTransfer> task_;
};
