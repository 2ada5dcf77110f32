#include "Models/TreeMapExportState.h"

#include "Foundation/CancellationToken.h"

TreeMapExportState::TreeMapExportState(QObject* parent)
    : QObject(parent)
{
}

TreeMapExportState& TreeMapExportState::shared()
{
    // Kept for the life of the process: export tasks may still look at it while the
    // program ends.
    static auto* state = new TreeMapExportState;
    return *state;
}

void TreeMapExportState::setPhase(const Phase& phase)
{
    phase_ = phase;
    Q_EMIT phaseChanged();
}

void TreeMapExportState::setIsActive(bool active)
{
    isActive_ = active;
    Q_EMIT isActiveChanged();
}

void TreeMapExportState::cancel()
{
    // Taken out first: a task that stops at once must already find itself replaced.
    const std::shared_ptr<CancellationToken> token = std::exchange(token_, nullptr);
    const std::shared_ptr<Task> task = std::exchange(operationTask_, nullptr);
    if (token)
        token->cancel();
    if (task)
        task->cancel();
    setPhase(Phase::cancelled());
    setIsActive(false);
}

void TreeMapExportState::reset()
{
    token_.reset();
    operationTask_.reset();
    setPhase(Phase::idle());
    setIsActive(false);
}
