/*
 * Turns a screen's repeated reports of which sheets are due into single calls on the host, by
 * keeping the set of slots it has asked for.
 */
#include "Views3/SheetRequests.h"

#include "Views3/SheetHost3.h"

SheetRequests::SheetRequests(SheetHost3* host)
    : host_(host)
{
}

SheetRequests::~SheetRequests()
{
    if (host_)
        for (const QString& slot : requested_)
            host_->withdraw(slot);
}

void SheetRequests::due(
    const QString& slot, bool shown, std::function<QWidget*()> build, std::function<void()> dismiss)
{
    if (!host_)
        return;
    // A report that changes nothing is dropped together with its build and dismiss functions.
    const bool requested = requested_.contains(slot);
    if (shown && !requested) {
        requested_.insert(slot);
        host_->request(slot, std::move(build), std::move(dismiss));
    } else if (!shown && requested) {
        requested_.remove(slot);
        host_->withdraw(slot);
    }
}
