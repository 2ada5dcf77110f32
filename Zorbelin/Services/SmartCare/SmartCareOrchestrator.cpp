#include "Services/SmartCare/SmartCareOrchestrator.h"

SmartCareOrchestrator::SmartCareOrchestrator(QObject* parent)
    : QObject(parent)
{
}

void SmartCareOrchestrator::setResult(const SmartCareResult& result)
{
    result_ = result;
    Q_EMIT resultChanged();
}

void SmartCareOrchestrator::cancel()
{
    ++generation_;
    SmartCareResult stopped = result_;
    stopped.isScanning = false;
    setResult(stopped);
    Q_EMIT cancelled();
}

void SmartCareOrchestrator::scanAll()
{
    if (result_.isScanning)
        return;
    ++generation_;
    setResult({ {}, 0, true });
    Q_EMIT scanStarted();
}
