#pragma once

#include "Platform/Widgets/FileIcons.h"

#include <QColor>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <mutex>

// Items that exist are those the test lists; each icon is a solid square whose colour the
// test can tell apart by path.
class FakeFileIcons : public Platform::FileIcons
{
public:
    QSet<QString> present;
    mutable std::atomic<int> existenceTests { 0 };
    mutable QStringList iconsMade;

    bool exists(const QString& path) const override
    {
        ++existenceTests;
        return present.contains(path);
    }
    QImage icon(const QString& path, QSize size) const override
    {
        iconsMade.append(path);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colourFor(path));
        return image;
    }
    static QColor colourFor(const QString& path)
    {
        return QColor::fromRgb(qHash(path) | 0xff000000u);
    }
};
