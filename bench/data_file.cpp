// Cost of reading a scene-sized JSON text through the data-file reader (its own document builder, which keeps
// the position and refuses keys given twice) against the JSON library's own parser on the same text.
#include <benchmark/benchmark.h>

#include <string>

#include "data/DataFile.h"

namespace {

// A level of 2,000 objects with a transform, one component and a child each, about 550 KB.
std::string LevelText() {
    std::string text = R"({"_note": "benchmark level", "objects": [)";
    for (int i = 0; i < 2000; ++i) {
        if (i > 0) text += ",";
        text += R"({"name": "Block )" + std::to_string(i) +
                R"(", "layer": 8, "transform": {"position": [1.5, 2.25, -3.125], "euler": [0, 90, 0],
                "scale": [1, 1, 1]}, "components": [{"type": "MeshRenderer", "fields": {"sharedMaterial":
                {"asset": "Materials/block.json"}}}], "children": [{"name": "Top"}]})";
    }
    return text + "]}";
}

void BM_DataFileParse(benchmark::State& state) {
    const std::string text = LevelText();
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::DataFile::Parse(text, "Levels/bench.json"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DataFileParse)->Unit(benchmark::kMillisecond);

void BM_LibraryParse(benchmark::State& state) {
    const std::string text = LevelText();
    for (auto _ : state)
        benchmark::DoNotOptimize(eng::Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
