#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The application's one log: Orvelune.log in the per-user data folder, mirrored to the
// system log. Every subsystem logs through AppLogger::shared() with a level ("INFO", or
// "ERROR" through error()) and a short category word. write() and error() may be called
// from any thread and return at once.
class AppLogger : public QObject {
    Q_OBJECT
public:
    static AppLogger& shared();

    // A logger writing into logFolder; shared() uses the per-user data folder.
    explicit AppLogger(const QString& logFolder);
    ~AppLogger() override;

    void write(const QString& level, const QString& category, const QString& message);
    void error(const QString& message, const QString& category);
    QString diagnosticsBundle(const QStringList& extraLines) const;

    static QString machineArchitecture();
    static QString hardwareModel();

    QString logFolder() const { return logFolder_; }
    QString logPath() const;

    // Blocks until every line queued so far has been written (for tests and diagnostics).
    void flush();

Q_SIGNALS:
    // Posted on the main thread after an ERROR line was queued; message is redacted.
    void didLogError(const QString& message, const QString& category);

private:
    QString logFolder_;
};
