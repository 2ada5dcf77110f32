#include "Views3/Screens/Junk/FullFileListModel.h"

#include "Foundation/ThenOnMainThread.h"
#include "Platform/HandedOver.h"

#include <QPointer>
#include <QStringView>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

namespace
{

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A lower-cased filter and what it is told about itself once, not at every path.
struct Filter {
    explicit Filter(const QString& lower)
        : lower(lower)
        , ascii(isAscii(lower))
    {
    }
    QString lower;
    bool ascii;
};

// Lower-casing and the comparison that ignores case agree on ASCII, where the comparison
// needs no lower-cased copy of the path; elsewhere the path is lower-cased.
bool pathMatches(const QString& path, const Filter& filter)
{
    if (filter.ascii && isAscii(path))
        return QStringView(path).contains(QStringView(filter.lower), Qt::CaseInsensitive);
    return path.toLower().contains(filter.lower);
}

// The indexes of the paths in [from, to) that match, or of those among `among` when given.
std::vector<int> matchingPaths(const QStringList& paths, const QString& lower,
    const std::vector<int>* among, qsizetype from, qsizetype to)
{
    const Filter filter(lower);
    std::vector<int> found;
    if (among) {
        for (const int i : *among)
            if (pathMatches(paths.at(i), filter))
                found.push_back(i);
        return found;
    }
    for (qsizetype i = from; i < to; ++i)
        if (pathMatches(paths.at(i), filter))
            found.push_back(int(i));
    return found;
}

} // namespace

FullFileListModel::FullFileListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

FullFileListModel::~FullFileListModel()
{
    // A hundred thousand paths take milliseconds to free; the sheet closing on the main
    // thread should not wait for that.
    if (paths_.size() > 1000)
        QThreadPool::globalInstance()->start([paths = std::move(paths_)] { Q_UNUSED(paths); });
}

int FullFileListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return shownLower_.isEmpty() ? int(paths_.size()) : int(matches_.size());
}

QVariant FullFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return pathAt(index.row());
}

QStringList FullFileListModel::filteredPaths() const
{
    if (shownLower_.isEmpty())
        return paths_;
    QStringList out;
    out.reserve(qsizetype(matches_.size()));
    for (const int i : matches_)
        out.append(paths_.at(i));
    return out;
}

void FullFileListModel::appendBatch(const QStringList& batch)
{
    if (batch.isEmpty())
        return;
    const int first = int(paths_.size());
    if (shownLower_.isEmpty()) {
        beginInsertRows({}, first, first + int(batch.size()) - 1);
        paths_.append(batch);
        endInsertRows();
    } else {
        const Filter filter(shownLower_);
        std::vector<int> found;
        for (qsizetype i = 0; i < batch.size(); ++i)
            if (pathMatches(batch.at(i), filter))
                found.push_back(first + int(i));
        paths_.append(batch);
        if (!found.empty()) {
            const int row = int(matches_.size());
            beginInsertRows({}, row, row + int(found.size()) - 1);
            matches_.insert(matches_.end(), found.begin(), found.end());
            endInsertRows();
        }
    }
    Q_EMIT countsChanged();
}

void FullFileListModel::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    Q_EMIT countsChanged();
}

void FullFileListModel::setFilterText(const QString& text)
{
    if (text == filterText_)
        return;
    filterText_ = text;
    const quint64 generation = ++generation_;
    const QString lower = text.toLower();
    if (lower.isEmpty()) {
        show(lower, {});
        return;
    }
    const bool narrowing = !shownLower_.isEmpty() && lower.contains(shownLower_);
    const std::vector<int>* among = narrowing ? &matches_ : nullptr;
    const qsizetype size = paths_.size();
    if ((narrowing ? qsizetype(matches_.size()) : size) <= inlineFilterPaths) {
        show(lower, matchingPaths(paths_, lower, among, 0, size));
        return;
    }
    searching_ = true;
    Q_EMIT countsChanged();
    // The worker reads its own share of the list, which batches arriving meanwhile leave as
    // it was; those are looked at here when the answer comes.
    QFuture<std::vector<int>> search = QtConcurrent::run(
        HandedOver([paths = paths_, lower, candidates = among ? *among : std::vector<int> {},
                       narrowing, size] {
            return matchingPaths(paths, lower, narrowing ? &candidates : nullptr, 0, size);
        }));
    thenOnMainThread(std::move(search),
        [model = QPointer(this), generation, lower, size](std::vector<int> found) {
            if (!model || model->generation_ != generation)
                return;
            const std::vector<int> later
                = matchingPaths(model->paths_, lower, nullptr, size, model->paths_.size());
            found.insert(found.end(), later.begin(), later.end());
            model->show(lower, std::move(found));
        });
}

void FullFileListModel::show(const QString& lower, std::vector<int> found)
{
    beginResetModel();
    shownLower_ = lower;
    matches_ = std::move(found);
    searching_ = false;
    endResetModel();
    Q_EMIT countsChanged();
}

void FullFileListModel::clear()
{
    beginResetModel();
    paths_.clear();
    matches_.clear();
    // Nothing to look among: the filter typed is the one the rows follow.
    shownLower_ = filterText_.toLower();
    ++generation_;
    searching_ = false;
    loading_ = true;
    endResetModel();
    Q_EMIT countsChanged();
}
