#pragma once

#include <QString>
#include <QStringList>

// The places a finder could not read (a folder it could not enter, an entry whose metadata
// could not be read, a root it could not open, a file it could not read to the end): how
// many there were and the first few of their paths. A scan never fails because of them;
// this record is how its caller learns that the result may be incomplete.
struct ScanReadIssues {
    static constexpr qsizetype maxSamplePaths = 5;

    qint64 count = 0;
    // At most maxSamplePaths, none twice, in the order they were first recorded.
    QStringList samplePaths;

    bool operator==(const ScanReadIssues&) const = default;

    // Counts one more place; keeps its path, as given, while there is room and it is new.
    void record(const QString& path);
    // Adds the other's count, then fills the free places with its paths that are new here.
    void merge(const ScanReadIssues& other);
};
