#pragma once

#include <QList>
#include <QSet>

#include <algorithm>

// The items a list screen has chosen, by their identity. The list may change under the
// selection (a rescan, a filter, a device that connected meanwhile), so an id may stay
// chosen for an item no longer listed: whether all are chosen, and what choosing all does,
// look only at the items listed now, so a count that happens to match never stands for
// them.
template <typename Id> class IdSelection
{
public:
    // What choosing or unchoosing all does to ids that are not listed.
    enum class Unlisted {
        // The list is a filtered view: what it hides stays as it was.
        kept,
        // The list is everything that may be chosen: an id beyond it goes.
        dropped,
    };

    const QSet<Id>& ids() const { return ids_; }
    bool contains(const Id& id) const { return ids_.contains(id); }
    bool isEmpty() const { return ids_.isEmpty(); }

    // Whether anything changed.
    bool set(const Id& id, bool chosen)
    {
        if (chosen == ids_.contains(id))
            return false;
        if (chosen)
            ids_.insert(id);
        else
            ids_.remove(id);
        return true;
    }
    void clear() { ids_.clear(); }
    // Lets go of what is no longer listed, for a list that is everything that may be chosen.
    void keepOnly(const QList<Id>& listed)
    {
        ids_.removeIf([&listed](const Id& id) { return !listed.contains(id); });
    }

    qsizetype chosenAmong(const QList<Id>& listed) const
    {
        return std::count_if(
            listed.begin(), listed.end(), [this](const Id& id) { return ids_.contains(id); });
    }
    // Also of an empty list.
    bool allChosen(const QList<Id>& listed) const { return chosenAmong(listed) == listed.size(); }

    // With every listed item chosen, none of them stays chosen; else all of them are.
    void toggleAll(const QList<Id>& listed, Unlisted unlisted)
    {
        const bool all = allChosen(listed);
        if (unlisted == Unlisted::dropped)
            ids_.clear();
        for (const Id& id : listed) {
            if (all)
                ids_.remove(id);
            else
                ids_.insert(id);
        }
    }

private:
    QSet<Id> ids_;
};
