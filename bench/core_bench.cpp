// Reading and writing field texts: the core's ParseQuantity and FormatQuantity
// side by side with the C library's strtold and snprintf("%.15Lg") on the
// same corpus of typical field texts. Figures are items (texts) per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/extended.h"
#include "core/float_unit.h"
#include "core/number_text.h"

namespace {

// What users type into the three fields, and what the calculator writes back.
const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = {
      "10",
      "40",
      "220",
      "230",
      "4.7",
      "0.5",
      "12.5",
      "1000",
      "3.3",
      "0.001",
      "1e3",
      "2.2E-3",
      "100",
      "47000",
      "0.25",
      "5",
      "1.5",
      "240",
      "0.0047",
      "33",
      "20",
      "1.4142135623731",
      "16133.3333333333",
      "0.333333333333333",
      "9.99999999999998E-156",
      "-20",
      "75",
      "120",
      "0.1",
      "2.5",
  };
  return corpus;
}

void ParseQuantityCorpus(benchmark::State& state) {
  ohm::ResetFloatUnit();
  ohm::SetDecimalChar('.');
  const auto& corpus = Corpus();
  for (auto _ : state) {
    for (const std::string& text : corpus) {
      benchmark::DoNotOptimize(ohm::ParseQuantity(text));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
}
BENCHMARK(ParseQuantityCorpus);

void StrtoldCorpus(benchmark::State& state) {
  const auto& corpus = Corpus();
  for (auto _ : state) {
    for (const std::string& text : corpus) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtold(text.c_str(), &end));
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
}
BENCHMARK(StrtoldCorpus);

void FormatQuantityCorpus(benchmark::State& state) {
  ohm::ResetFloatUnit();
  ohm::SetDecimalChar('.');
  std::vector<ohm::Extended> values;
  for (const std::string& text : Corpus()) {
    values.push_back(ohm::ParseQuantity(text));
  }
  for (auto _ : state) {
    for (const ohm::Extended value : values) {
      benchmark::DoNotOptimize(ohm::FormatQuantity(value));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(FormatQuantityCorpus);

void SnprintfCorpus(benchmark::State& state) {
  std::vector<long double> values;
  for (const std::string& text : Corpus()) {
    values.push_back(std::strtold(text.c_str(), nullptr));
  }
  std::array<char, 64> buffer{};
  for (auto _ : state) {
    for (const long double value : values) {
      // Made into a string as FormatQuantity's result is, for a fair comparison.
      const int length = std::snprintf(buffer.data(), buffer.size(), "%.15Lg", value);
      benchmark::DoNotOptimize(std::string(buffer.data(), static_cast<std::size_t>(length)));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(SnprintfCorpus);

}  // namespace

BENCHMARK_MAIN();
