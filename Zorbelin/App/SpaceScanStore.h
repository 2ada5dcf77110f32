#pragma once

#include <QObject>

#include <memory>

class CancellationToken;
class ScanState;

// The space map's scan, which outlives the screen that started it: the scan state the walker
// writes, the token that stops it, and the system volume's figures shown beside it. A screen
// made anew finds the scan still running here and stops it through the same token. Main
// thread only.
class SpaceScanStore : public QObject
{
    Q_OBJECT
public:
    explicit SpaceScanStore(QObject* parent = nullptr);
    ~SpaceScanStore() override;

    ScanState& state() const { return *state_; }
    const std::shared_ptr<CancellationToken>& token() const { return token_; }

    // Reads the system volume's total, used and free bytes into the scan state.
    void refreshDiskFigures();

private:
    std::unique_ptr<ScanState> state_;
    std::shared_ptr<CancellationToken> token_;
};
