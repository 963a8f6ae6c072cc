// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
// The core's whole share of a click: summing the boxes and formatting the
// read-out.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "box_values.h"

namespace velmarin {
namespace {

void SumAndText(benchmark::State& state)
{
    BoxValueTable table;
    FillBoxValues(table);
    const auto ticked = static_cast<std::uint64_t>(state.range(0));
    const BoxStateReader reader = [ticked](BoxIndex i) {
        return (ticked >> i) & 1U ? BoxState::Checked : BoxState::Unchecked;
    };
    while (state.KeepRunning()) {
        std::string text = SumText(SumOfChecked(table, reader));
        benchmark::DoNotOptimize(text);
    }
}
// No box, one box, the puzzle's own answer, every box.
BENCHMARK(SumAndText)->Arg(0)->Arg(1)->Arg(6157284903)->Arg((std::int64_t{1} << BoxCount) - 1);

}  // namespace
}  // namespace velmarin

BENCHMARK_MAIN();
