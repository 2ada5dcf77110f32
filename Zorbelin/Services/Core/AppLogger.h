#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class SerialQueue;

// The application's one log: Orvelune.log in the per-user data folder, mirrored to the
// system log. Every subsystem logs through AppLogger::shared() with a level ("INFO", or
// "ERROR" through error()) and a short category word. write() and error() may be called
// from any thread and return at once; the file work runs on the logger's own worker thread,
// one line after another in call order.
class AppLogger : public QObject
{
    Q_OBJECT
public:
    // Past this size the next line first moves the file to Orvelune.previous.log.
    static constexpr qint64 rotationThreshold = 2 * 1024 * 1024;

    static AppLogger& shared();

    // A logger writing into logFolder; shared() uses the per-user data folder.
    explicit AppLogger(const QString& logFolder);
    ~AppLogger() override;

    void write(const QString& level, const QString& category, const QString& message);
    void error(const QString& message, const QString& category);
    // System details, the caller's lines and the ends of both logs, redacted; read on the
    // caller's thread without waiting for queued lines.
    QString diagnosticsBundle(const QStringList& extraLines) const;

    static QString machineArchitecture();
    static QString hardwareModel();

    // "[time] [LEVEL] [category] message" without the line feed; the message as given.
    static QString format(const QString& level, const QString& category, const QString& message);
    // Token-like runs (upper-case identifiers, UUIDs) replaced by "<redacted-token>".
    static QString sanitize(const QString& text);
    // The last maxBytes of a file, starting at a whole line when cut, "(brak pliku)" when
    // it cannot be opened and "(pusty)" when nothing is read.
    static QString tail(const QString& path, qint64 maxBytes);

    QString logFolder() const { return logFolder_; }
    QString logPath() const;
    QString previousLogPath() const;

    // Blocks until every line queued so far has been written (for tests and diagnostics).
    void flush();

Q_SIGNALS:
    // Posted on the main thread after an ERROR line was queued; message is redacted.
    void didLogError(const QString& message, const QString& category);

private:
    void writeLine(const QString& line) const;
    void rotateIfNeeded() const;

    QString logFolder_;
    QString subsystem_;
    // Last, so it is drained and stopped before the members its tasks read go away.
    std::unique_ptr<SerialQueue> queue_;
};
