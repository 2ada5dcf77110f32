#pragma once

#include <QObject>

// A record the user ticks on a list. The tick belongs to the shared object, so the store, its
// row and a run all see one state, and every change is said once. Main thread.
class SelectableRecord : public QObject
{
    Q_OBJECT
public:
    bool selected() const { return selected_; }
    void setSelected(bool selected);

Q_SIGNALS:
    void selectedChanged(bool selected);

protected:
    explicit SelectableRecord(bool selected)
        : selected_(selected)
    {
    }

private:
    bool selected_;
};
