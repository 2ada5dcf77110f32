#pragma once

#include "Views3/Screens/Shredder/ShredBanner.h"

#include <QStringList>

// What the last run removed for good.
class ResultBanner3 : public ShredBanner
{
    Q_OBJECT
public:
    ResultBanner3(
        qint64 count, qint64 bytes, std::function<void()> onDismiss, QWidget* parent = nullptr);

    // The next run's result, in the banner that may still be leaving from the last.
    // `vanished` names what was gone before the run came to it.
    void setResult(qint64 count, qint64 bytes, const QStringList& vanished = {});
};
