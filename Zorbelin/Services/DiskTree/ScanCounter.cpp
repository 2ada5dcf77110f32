/*
 * Resets the totals and records refused locations, with the mutex guarding the denial counts and
 * the paths together.
 */
#include "Services/DiskTree/ScanCounter.h"

void ScanCounter::reset()
{
    files_ = 0;
    folders_ = 0;
    bytes_ = 0;
    std::lock_guard lock(mutex_);
    denials_ = {};
}

void ScanCounter::addDenial(PermissionDenialKind kind, const QString& path)
{
    {
        std::lock_guard lock(mutex_);
        switch (kind) {
        case PermissionDenialKind::ignoredSystem:
            ++denials_.ignoredSystem;
            return;
        case PermissionDenialKind::unknown:
            ++denials_.unknown;
            return;
        case PermissionDenialKind::actionable:
            ++denials_.actionable;
            break;
        }
    }
    // Reached only for actionable denials. The block above has released the mutex by now;
    // appendDeniedPath locks it again, and a std::mutex held twice by one thread would deadlock.
    appendDeniedPath(path);
}

void ScanCounter::appendDeniedPath(const QString& path)
{
    std::lock_guard lock(mutex_);
    if (denials_.paths.size() < maxDeniedPaths)
        denials_.paths.append(path);
}

ScanCounter::Denials ScanCounter::denials() const
{
    std::lock_guard lock(mutex_);
    return denials_;
}
