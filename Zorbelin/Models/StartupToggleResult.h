#pragma once

#include <QString>

// The outcome of switching one startup item on or off.
struct StartupToggleResult {
    enum class Kind {
        success,
        cancelled,
        systemProtected,
        mayReturnAfterRestart,
        failed,
    };

    Kind kind = Kind::failed;
    // The tool's output or a fixed message; only a failure carries one.
    QString message;

    static StartupToggleResult success() { return { Kind::success, {} }; }
    static StartupToggleResult cancelled() { return { Kind::cancelled, {} }; }
    static StartupToggleResult systemProtected() { return { Kind::systemProtected, {} }; }
    static StartupToggleResult mayReturnAfterRestart()
    {
        return { Kind::mayReturnAfterRestart, {} };
    }
    static StartupToggleResult failed(const QString& message) { return { Kind::failed, message }; }

    bool operator==(const StartupToggleResult&) const = default;
};
