#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <vector>

// The paths of the full file list, in arrival order, with the typed filter applied: rows
// are the paths whose lower-cased form contains the lower-cased filter (untrimmed, over the
// whole path). Paths arrive in whole batches, so a view redraws once per batch.
//
// A filter over more paths than a frame's time can look at is worked out on another thread,
// so typing never waits for it: until its answer comes the rows stay those of the filter
// shown before, and an answer to a filter typed over since is dropped. A filter that holds
// the shown one looks only among its rows.
class FullFileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Paths a filter looks at on the calling thread; more go to another thread.
    static constexpr qsizetype inlineFilterPaths = 8192;

    explicit FullFileListModel(QObject* parent = nullptr);
    ~FullFileListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& paths() const { return paths_; }
    // The path of a shown row; the row must exist.
    const QString& pathAt(int row) const
    {
        return shownLower_.isEmpty() ? paths_.at(row) : paths_.at(matches_[std::size_t(row)]);
    }
    QStringList filteredPaths() const;
    bool loading() const { return loading_; }
    // The filter typed last; the rows follow it once `searching()` is false.
    const QString& filterText() const { return filterText_; }
    bool searching() const { return searching_; }

    void appendBatch(const QStringList& batch);
    // Drops every path and starts loading again.
    void clear();
    void setLoading(bool loading);
    void setFilterText(const QString& text);

Q_SIGNALS:
    // The number of paths, of matches, the loading flag or the search under way changed.
    void countsChanged();

private:
    void show(const QString& lower, std::vector<int> found);

    QStringList paths_;
    bool loading_ = true;
    QString filterText_;
    // The lower-cased filter the rows follow: every path while it is empty.
    QString shownLower_;
    // Indexes into paths_ of the rows while a filter is shown.
    std::vector<int> matches_;
    // Told apart so that only the answer to the filter typed last is shown.
    quint64 generation_ = 0;
    bool searching_ = false;
};
