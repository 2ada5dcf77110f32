/*
 * Pairs a stage of the scan with a text that matters only for errors.
 */
#pragma once

#include <QString>

// Where the space map's scan stands; only error carries a message.
struct ScanPhase {
    enum class Kind {
        idle,
        scanning,
        thumbnails,
        calculatingHashes,
        findingDuplicates,
        findingLargeFiles,
        done,
        cancelled,
        error,
    };

    // Not explicit on purpose of use: a bare Kind converts to a phase, and empty braces give idle.
    ScanPhase(Kind kind = Kind::idle, QString message = {})
        : kind(kind)
        , message(std::move(message))
    {
    }

    Kind kind;
    QString message;

    static ScanPhase error(const QString& message) { return { Kind::error, message }; }
    bool operator==(const ScanPhase& other) const
    {
        // The message counts only between errors: two errors with different texts differ, while
        // two scanning phases are equal whatever their texts.
        return kind == other.kind && (kind != Kind::error || message == other.message);
    }
};
