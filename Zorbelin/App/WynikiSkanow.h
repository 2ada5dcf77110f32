#pragma once

#include "Models/DuplicateGroup.h"

#include <QList>
#include <QObject>

#include <memory>

class LargeFile;

// The latest results of the duplicate search and of the large-file scan, kept in memory for
// as long as the program runs so that a screen made anew shows them at once. Each screen
// uses its own half and assigns it whole; the store applies no rule to what it is given and
// touches no field of a group or a file. Main thread only; every assignment is announced.
class WynikiSkanow : public QObject
{
    Q_OBJECT
public:
    explicit WynikiSkanow(QObject* parent = nullptr);

    // The groups of the latest duplicate search, as far as it got, less what was since
    // moved to the Trash.
    const QList<DuplicateGroupPtr>& duplikaty() const { return duplikaty_; }
    void setDuplikaty(QList<DuplicateGroupPtr> groups);
    // A duplicate search has ended in this run of the program; never set back.
    bool duplikatySkanowane() const { return duplikatySkanowane_; }
    void setDuplikatySkanowane(bool scanned);

    // The files of the latest large-file scan, as far as it got, less what was since moved
    // to the Trash.
    const QList<std::shared_ptr<LargeFile>>& duzePliki() const { return duzePliki_; }
    void setDuzePliki(QList<std::shared_ptr<LargeFile>> files);
    // A large-file scan has started in this run of the program; never set back.
    bool duzePlikiSkanowane() const { return duzePlikiSkanowane_; }
    void setDuzePlikiSkanowane(bool scanned);

Q_SIGNALS:
    void duplikatyChanged();
    void duzePlikiChanged();

private:
    QList<DuplicateGroupPtr> duplikaty_;
    bool duplikatySkanowane_ = false;
    QList<std::shared_ptr<LargeFile>> duzePliki_;
    bool duzePlikiSkanowane_ = false;
};
