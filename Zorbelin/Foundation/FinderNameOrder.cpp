#include "Foundation/FinderNameOrder.h"

#include <QLocale>

#include <algorithm>

QCollator finderCollator()
{
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int compareFinderNames(const QCollator& collator, const QString& a, const QString& b)
{
    if (const int order = collator.compare(a, b); order != 0)
        return order;
    QCollator caseSensitive = collator;
    caseSensitive.setCaseSensitivity(Qt::CaseSensitive);
    if (const int order = caseSensitive.compare(a, b); order != 0)
        return order;
    // UTF-16 order differs from code point order only for characters beyond the BMP
    // against ones above U+E000; compare code points themselves.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    if (left == right)
        return 0;
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end()) ? -1
                                                                                              : 1;
}
