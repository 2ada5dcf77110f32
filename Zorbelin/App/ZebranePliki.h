#pragma once

#include <QList>

#include <memory>

class LargeFile;

// What a running large-file scan has reported so far, for the live list. The list is sorted
// when the first file arrives and then again only once ten or more have arrived since the
// last sort, so a scan that finds many files is not sorted anew for each of them. Main
// thread only; one per scan.
class ZebranePliki
{
public:
    void append(std::shared_ptr<LargeFile> file);
    // The files, sorted first when due: largest first, equal sizes in arrival order.
    const QList<std::shared_ptr<LargeFile>>& posortowane();

    const QList<std::shared_ptr<LargeFile>>& pliki() const { return pliki_; }
    qsizetype ostatnieSortowanie() const { return ostatnieSortowanie_; }

private:
    QList<std::shared_ptr<LargeFile>> pliki_;
    qsizetype ostatnieSortowanie_ = 0;
};
