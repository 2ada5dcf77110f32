#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <vector>

// The paths of the full file list, in arrival order, with the typed filter applied: rows
// are the paths whose lower-cased form contains the lower-cased filter (untrimmed, over the
// whole path). Paths arrive in whole batches, so a view redraws once per batch.
class FullFileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FullFileListModel(QObject* parent = nullptr);
    ~FullFileListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& paths() const { return paths_; }
    // The path of a shown row; the row must exist.
    const QString& pathAt(int row) const
    {
        return filterText_.isEmpty() ? paths_.at(row) : paths_.at(matches_[std::size_t(row)]);
    }
    QStringList filteredPaths() const;
    bool loading() const { return loading_; }
    const QString& filterText() const { return filterText_; }

    void appendBatch(const QStringList& batch);
    // Drops every path and starts loading again.
    void clear();
    void setLoading(bool loading);
    void setFilterText(const QString& text);

Q_SIGNALS:
    // The number of paths, of matches or the loading flag changed.
    void countsChanged();

private:
    bool matches(const QString& path) const;

    QStringList paths_;
    bool loading_ = true;
    QString filterText_;
    QString filterLower_;
    // Indexes into paths_ of the matches while a filter is set.
    std::vector<int> matches_;
};
