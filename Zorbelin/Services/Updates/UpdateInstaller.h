#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// Downloads an update's disk image and hands it to the installer. Main thread only.
// The download and the hand-off come with the updates subsystem; this keeps the address
// rule every download must pass, and reports that the download is not available yet.
class UpdateInstaller : public QObject
{
    Q_OBJECT
public:
    static UpdateInstaller& shared();

    enum class Phase {
        idle,
        failed,
    };

    Phase phase() const { return phase_; }
    const QString& failure() const { return failure_; }

    void downloadAndOpen(const QUrl& url);
    // HTTPS on the maker's download host or one of its subdomains.
    static bool isAllowed(const QUrl& url, const QString& downloadDomain);

Q_SIGNALS:
    void phaseChanged();

private:
    void fail(const QString& text);

    Phase phase_ = Phase::idle;
    QString failure_;
};
