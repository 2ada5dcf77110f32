#pragma once

#include <QString>

#include <memory>

class SerialQueue;

// The disk scan's own log, one session per file: Orvelune_scan.log holds the current (or
// last) session and Orvelune_scan.previous.log the one before. The home folder is written
// as "~". Its worker thread is separate from the application log's, so a busy scan never
// delays ordinary log lines.
class ScanLogger
{
public:
    static ScanLogger& shared();

    // A logger writing into logFolder; shared() uses the per-user data folder and the home.
    ScanLogger(const QString& logFolder, const QString& homePath);
    ~ScanLogger();
    ScanLogger(const ScanLogger&) = delete;
    ScanLogger& operator=(const ScanLogger&) = delete;

    // Both wait for the file steps on the worker; never call them from a queued line.
    void startSession();
    void endSession();
    // Queued; dropped while no session file is open.
    void log(const QString& message);

    QString logPath() const;
    QString previousLogPath() const;

    // Blocks until every line queued so far has been written.
    void flush();

private:
    void rotatePreviousLogIfNeeded() const;
    void writeLine(const QString& message);
    void closeFile();

    QString logFolder_;
    QString homePath_;
    int fd_ = -1; // touched on the worker only
    // Last, so it is drained and stopped before the members its tasks read go away.
    std::unique_ptr<SerialQueue> queue_;
};
