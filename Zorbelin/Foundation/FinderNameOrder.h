#pragma once

#include <QCollator>
#include <QString>

// Names ordered as the Mac's file browser orders them: Polish rules, runs of digits by
// their value, letter case ignored.
QCollator finderCollator();

// The same order made total: names the collator holds equal are ordered by letter case,
// then by their code points, so only identical names compare equal. Fit for a strict weak
// order. The collator is the caller's, as one is not safe to share between threads.
int compareFinderNames(const QCollator& collator, const QString& a, const QString& b);
