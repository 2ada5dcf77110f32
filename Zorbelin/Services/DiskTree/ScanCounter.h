/*
 * Gathers a walk's figures from several threads: plain totals in atomics, refused locations in a
 * struct behind a mutex because its counts and path list change together.
 */
#pragma once

#include "Services/DiskTree/PermissionDenial.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

// The running totals of one walk, safe to update from every worker.
class ScanCounter
{
public:
    // Limits the stored paths, not the counts: a sixth actionable denial still raises actionable.
    static constexpr int maxDeniedPaths = 5;

    void reset();
    void addFolder() { folders_.fetch_add(1, std::memory_order_relaxed); }
    void addFiles(int files, qint64 bytes)
    {
        // Relaxed order keeps each total exact but promises nothing between them, so a reader may
        // see the new files before their bytes.
        files_.fetch_add(files, std::memory_order_relaxed);
        bytes_.fetch_add(bytes, std::memory_order_relaxed);
    }
    void addDenial(PermissionDenialKind kind, const QString& path);
    // Keeps only the first few paths, in the order met.
    void appendDeniedPath(const QString& path);

    int files() const { return files_.load(std::memory_order_relaxed); }
    int folders() const { return folders_.load(std::memory_order_relaxed); }
    qint64 bytes() const { return bytes_.load(std::memory_order_relaxed); }

    struct Denials {
        int actionable = 0;
        int unknown = 0;
        int ignoredSystem = 0;
        QStringList paths;
    };
    Denials denials() const;

private:
    std::atomic<int> files_ { 0 };
    std::atomic<int> folders_ { 0 };
    std::atomic<qint64> bytes_ { 0 };
    mutable std::mutex mutex_;
    Denials denials_;
};
