#pragma once

#include <QObject>
#include <QString>

#include <memory>

class CancellationToken;

// The one tree-map export that can run at a time: where it stands, whether its overlay is
// shown, and what cancels it. Main thread only; every assignment is announced.
class TreeMapExportState : public QObject
{
    Q_OBJECT
public:
    struct Phase {
        enum class Kind { idle, scanning, thumbnails, writing, done, failed, cancelled };

        Kind kind = Kind::idle;
        // scanning: the path being read and the files counted so far.
        QString path;
        int scanned = 0;
        // thumbnails: made so far out of all.
        int done = 0;
        int total = 0;
        // done: the saved file.
        QString url;
        // failed: the message shown.
        QString message;

        static Phase idle() { return {}; }
        static Phase scanning(const QString& path, int scanned)
        {
            Phase phase = of(Kind::scanning);
            phase.path = path;
            phase.scanned = scanned;
            return phase;
        }
        static Phase thumbnails(int done, int total)
        {
            Phase phase = of(Kind::thumbnails);
            phase.done = done;
            phase.total = total;
            return phase;
        }
        static Phase writing() { return of(Kind::writing); }
        static Phase finished(const QString& url)
        {
            Phase phase = of(Kind::done);
            phase.url = url;
            return phase;
        }
        static Phase failed(const QString& message)
        {
            Phase phase = of(Kind::failed);
            phase.message = message;
            return phase;
        }
        static Phase cancelled() { return of(Kind::cancelled); }

        bool operator==(const Phase&) const = default;

    private:
        static Phase of(Kind kind)
        {
            Phase phase;
            phase.kind = kind;
            return phase;
        }
    };

    // The running export's work, kept so that it can be stopped.
    class Task
    {
    public:
        virtual ~Task() = default;
        virtual void cancel() = 0;
    };

    explicit TreeMapExportState(QObject* parent = nullptr);

    static TreeMapExportState& shared();

    const Phase& phase() const { return phase_; }
    bool isActive() const { return isActive_; }
    const std::shared_ptr<CancellationToken>& token() const { return token_; }
    const std::shared_ptr<Task>& operationTask() const { return operationTask_; }

    void setPhase(const Phase& phase);
    void setIsActive(bool active);
    void setToken(std::shared_ptr<CancellationToken> token) { token_ = std::move(token); }
    void setOperationTask(std::shared_ptr<Task> task) { operationTask_ = std::move(task); }

    // Stops the running export and hides the overlay.
    void cancel();
    // Back to idle with the overlay hidden; nothing running is stopped.
    void reset();

Q_SIGNALS:
    void phaseChanged();
    void isActiveChanged();

private:
    Phase phase_;
    bool isActive_ = false;
    std::shared_ptr<CancellationToken> token_;
    std::shared_ptr<Task> operationTask_;
};
