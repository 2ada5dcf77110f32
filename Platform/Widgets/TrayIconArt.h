#pragma once

#include <QImage>
#include <QString>

namespace Platform
{

// A status item's symbol as the tray shows it: white, ringed in near-black, so it reads on a
// dark panel and on a light one alike (the panel's colour is the desktop's, not ours).
QImage trayIconImage(const QString& symbol, int edge);

} // namespace Platform
