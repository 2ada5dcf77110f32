// The caller's share of one log line: redaction, formatting and the hand-over to the
// writer thread. The file work itself happens off the caller and is not measured.
#include "Platform/SystemLog.h"
#include "Services/Core/AppLogger.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

class SilentSystemLog : public Platform::SystemLog
{
public:
    void info(const QString&, const QString&, const QString&) override { }
};

void writeOneLine(benchmark::State& state, const QString& message)
{
    Platform::ScopedSeam<Platform::SystemLog> silent(std::make_shared<SilentSystemLog>());
    QTemporaryDir dir;
    AppLogger logger(dir.path());
    const QString level = QStringLiteral("INFO");
    const QString category = QStringLiteral("trash");
    std::int64_t queued = 0;
    for (auto _ : state) {
        logger.write(level, category, message);
        // Keep the writer's backlog bounded without timing the wait.
        if (++queued % 4096 == 0) {
            state.PauseTiming();
            logger.flush();
            state.ResumeTiming();
        }
    }
    logger.flush();
    state.SetItemsProcessed(state.iterations());
}

void BM_WritePlainMessage(benchmark::State& state)
{
    writeOneLine(
        state, QStringLiteral("Przeniesiono do Kosza: /Users/tester/Library/Caches/pl.example"));
}

void BM_WriteMessageWithToken(benchmark::State& state)
{
    writeOneLine(
        state, QStringLiteral("Cofnięto wpis 3F2504E0-4F89-11D3-9A0C-0305E82C3301 (12 elementów)"));
}

} // namespace

BENCHMARK(BM_WritePlainMessage);
BENCHMARK(BM_WriteMessageWithToken);
BENCHMARK_MAIN();
