/*
 * Counts every reported place but keeps only a few distinct paths; record() and merge() both leave
 * the limit and the duplicate check to keep().
 */
#include "Models/ScanReadIssues.h"

namespace
{

void keep(QStringList& paths, const QString& path)
{
    if (paths.size() < ScanReadIssues::maxSamplePaths && !paths.contains(path))
        paths.append(path);
}

} // namespace

void ScanReadIssues::record(const QString& path)
{
    ++count;
    keep(samplePaths, path);
}

void ScanReadIssues::merge(const ScanReadIssues& other)
{
    // The counts simply add up, even if both sides met the same path: 4 and 3 give 7, with at most
    // 5 samples.
    count += other.count;
    for (const QString& path : other.samplePaths)
        keep(samplePaths, path);
}
