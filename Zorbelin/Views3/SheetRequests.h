#pragma once

#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QWidget;
class SheetHost3;

// The sheets one screen keeps asking the window's host for: a slot is requested once when
// it becomes due and withdrawn once it is no longer due, or when the screen goes, since
// the host outlives every screen.
class SheetRequests
{
public:
    explicit SheetRequests(SheetHost3* host);
    ~SheetRequests();
    SheetRequests(const SheetRequests&) = delete;
    SheetRequests& operator=(const SheetRequests&) = delete;

    void due(const QString& slot, bool shown, std::function<QWidget*()> build,
        std::function<void()> dismiss);

private:
    QPointer<SheetHost3> host_;
    QSet<QString> requested_;
};
