#pragma once

#include "Models/DiskHealthInfo.h"

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

// The cards of the disk-health screen, each built anew for what it shows. Parts a test looks
// for carry object names ("health-…").
namespace HealthCards
{

// The start-up volume's figures in bytes, as the space map's state keeps them.
struct VolumeFigures {
    qint64 total = 0;
    qint64 used = 0;
    qint64 free = 0;
};

QWidget* ringCard(const DiskHealthInfo& disk);
QWidget* paramsCard(const DiskHealthInfo& disk, const QLocale& locale);
QWidget* spaceCard(
    const VolumeFigures& figures, const QLocale& locale, std::function<void()> showSpaceMap);
QWidget* tipsCard(const VolumeFigures& figures);
QWidget* loadingCard();
QWidget* emptyCard(std::function<void()> retry);

} // namespace HealthCards
