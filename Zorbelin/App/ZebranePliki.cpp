/*
 * Collects files unsorted and sorts them in place only when the sorted list is asked for.
 */
#include "App/ZebranePliki.h"

#include "Models/LargeFile.h"

#include <algorithm>

void ZebranePliki::append(std::shared_ptr<LargeFile> file)
{
    pliki_.append(std::move(file));
}

const QList<std::shared_ptr<LargeFile>>& ZebranePliki::posortowane()
{
    const qsizetype n = pliki_.size();
    // Sorted at 1 file, the list is next sorted at 11.
    if (ostatnieSortowanie_ == 0 || n - ostatnieSortowanie_ >= 10) {
        std::stable_sort(pliki_.begin(), pliki_.end(),
            [](const auto& a, const auto& b) { return a->size() > b->size(); });
        ostatnieSortowanie_ = n;
    }
    return pliki_;
}
