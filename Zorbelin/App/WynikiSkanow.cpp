/*
 * Keeps two independent halves, each a list and a flag that share one signal; the setters compare
 * nothing, so assigning an equal value is announced as well.
 */
#include "App/WynikiSkanow.h"

WynikiSkanow::WynikiSkanow(QObject* parent)
    : QObject(parent)
{
}

void WynikiSkanow::setDuplikaty(QList<DuplicateGroupPtr> groups)
{
    duplikaty_ = std::move(groups);
    Q_EMIT duplikatyChanged();
}

void WynikiSkanow::setDuplikatySkanowane(bool scanned)
{
    duplikatySkanowane_ = scanned;
    Q_EMIT duplikatyChanged();
}

void WynikiSkanow::setDuzePliki(QList<std::shared_ptr<LargeFile>> files)
{
    duzePliki_ = std::move(files);
    Q_EMIT duzePlikiChanged();
}

void WynikiSkanow::setDuzePlikiSkanowane(bool scanned)
{
    duzePlikiSkanowane_ = scanned;
    Q_EMIT duzePlikiChanged();
}
