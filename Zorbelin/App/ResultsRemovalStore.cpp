/*
 * Fills in the journal and the pool a caller left out, then builds the removal run on them and
 * passes its changes on as the store's own.
 */
#include "App/ResultsRemovalStore.h"

#include "Foundation/WorkerPool.h"
#include "Services/Core/CleanupJournal.h"

namespace
{

ResultsRemovalStore::Services resultsRemovalDefaults(
    ResultsRemovalStore::Services services, const QString& poolName, int poolThreads)
{
    // journal() dereferences this pointer, so it must not stay null; a missing logger is passed on
    // as null.
    if (!services.journal)
        services.journal = &CleanupJournal::shared();
    if (!services.pool)
        services.pool = &WorkerPool::named(poolName, { .maxThreads = poolThreads });
    return services;
}

} // namespace

ResultsRemovalStore::ResultsRemovalStore(
    WynikiSkanow& results, Services services, const Module& module, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(resultsRemovalDefaults(services, module.poolName, module.poolThreads))
    , run_(module.name, module.logCategory, { services_.logger, services_.journal })
{
    connect(&run_, &TrashRun::changed, this, &ResultsRemovalStore::changed);
}
