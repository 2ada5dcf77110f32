#pragma once

#include "Services/Core/AppLogger.h"
#include "support/TestFiles.h"

#include <QStringList>

// Every line the log has written so far, without its time stamp ("[INFO] [health] …").
inline QStringList loggedLines(AppLogger& logger)
{
    logger.flush();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(TestFiles::read(logger.logPath())).split(u'\n'))
        if (!line.isEmpty())
            lines << line.section(QStringLiteral("] "), 1);
    return lines;
}
