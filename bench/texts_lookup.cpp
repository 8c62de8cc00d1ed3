// Every text constant is looked up anew at each use (list rows, bubble
// texts), so a lookup must stay far below a microsecond or two.
#include <benchmark/benchmark.h>

#include "support/MyGlobal.h"
#include "texts/Localized.h"
#include "texts/Texts.h"

static void LookupEnglish(benchmark::State& state) {
    Texts::removeTranslator();
    for (auto _ : state)
        benchmark::DoNotOptimize(Localized::kBooted());
}
BENCHMARK(LookupEnglish);

static void LookupJapanese(benchmark::State& state) {
    Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan));
    for (auto _ : state)
        benchmark::DoNotOptimize(Localized::kCapRecommendNotOpenNow());
    Texts::removeTranslator();
}
BENCHMARK(LookupJapanese);

static void LanguageSwitch(benchmark::State& state) {
    Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan));
    for (auto _ : state)
        benchmark::DoNotOptimize(Localized::isJapanese());
    Texts::removeTranslator();
}
BENCHMARK(LanguageSwitch);

static void SizeString(benchmark::State& state) {
    double bytes = 1'234'567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MyGlobal::GetSizeString(bytes));
        bytes += 1;
    }
}
BENCHMARK(SizeString);
