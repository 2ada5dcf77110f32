// The rule scanner on a folder with a rule file, two ways:
//   RuleScannerBench --scan RULES FOLDER   one run; prints each hit ("<rule> <path>", as the
//                                          peer does), then "seconds S"
//   RuleScannerBench RULES FOLDER          Google Benchmark runs of the whole scanner
// The rule file stands in for the system's bundle; everything else is the scanner's own run:
// compiling, walking within the scope rules and scanning.
#include "Services/Protection/RegulyXProtect.h"
#include "Services/Protection/SkanerRegul.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace
{

QString benchRules;
QString benchFolder;

WynikSkanuRegul scanOnce(const QString& rules, const QString& folder)
{
    SkanerRegul::Opcje options;
    options.znajdzZrodlo
        = [&rules] { return std::optional(RegulyXProtect::Zrodlo { .sciezkaRegul = rules }); };
    return SkanerRegul::skanuj(
        std::nullopt, QStringList { folder }, [] { return false; }, [](qint64) {}, options);
}

void BM_ScanRules(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(scanOnce(benchRules, benchFolder));
}
BENCHMARK(BM_ScanRules)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--scan") == 0) {
        QElapsedTimer timer;
        timer.start();
        const WynikSkanuRegul result
            = scanOnce(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!result.dostepny) {
            std::fprintf(
                stderr, "%s\n", qPrintable(result.powodNiedostepnosci.value_or(QString())));
            return 1;
        }
        for (const TrafienieRegul& hit : result.trafienia)
            std::printf("%s %s\n", hit.regula.toUtf8().constData(), hit.sciezkaSurowa.constData());
        std::printf("seconds %.6f\n", seconds);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--scan] RULES FOLDER\n", argv[0]);
        return 2;
    }
    benchRules = QFile::decodeName(argv[argc - 2]);
    benchFolder = QFile::decodeName(argv[argc - 1]);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
