#include "Views3/Screens/Junk/FullFileListModel.h"

#include <QThreadPool>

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
    return filterText_.isEmpty() ? int(paths_.size()) : int(matches_.size());
}

QVariant FullFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return pathAt(index.row());
}

QStringList FullFileListModel::filteredPaths() const
{
    if (filterText_.isEmpty())
        return paths_;
    QStringList out;
    out.reserve(qsizetype(matches_.size()));
    for (const int i : matches_)
        out.append(paths_.at(i));
    return out;
}

bool FullFileListModel::matches(const QString& path) const
{
    return path.toLower().contains(filterLower_);
}

void FullFileListModel::appendBatch(const QStringList& batch)
{
    if (batch.isEmpty())
        return;
    const int first = int(paths_.size());
    if (filterText_.isEmpty()) {
        beginInsertRows({}, first, first + int(batch.size()) - 1);
        paths_.append(batch);
        endInsertRows();
    } else {
        std::vector<int> found;
        for (qsizetype i = 0; i < batch.size(); ++i)
            if (matches(batch.at(i)))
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
    beginResetModel();
    filterText_ = text;
    filterLower_ = text.toLower();
    matches_.clear();
    if (!text.isEmpty())
        for (qsizetype i = 0; i < paths_.size(); ++i)
            if (matches(paths_.at(i)))
                matches_.push_back(int(i));
    endResetModel();
    Q_EMIT countsChanged();
}

void FullFileListModel::clear()
{
    beginResetModel();
    paths_.clear();
    matches_.clear();
    loading_ = true;
    endResetModel();
    Q_EMIT countsChanged();
}
