// String against std::u16string on the same data: copy, append, compare and
// substring. Copy must stay constant time (the block is shared).
#include "core/String.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace KOLVO;

namespace {

// Each operation is measured by a pair of functions, one on String and one on std::u16string, over
// the same repeating alphabet. The inputs are built before the timed loop, so the loop holds the
// operation and the sink that stops the optimiser from removing it.
std::u16string MakeText(size_t length)
{
    std::u16string text;
    for (size_t i = 0; i < length; ++i)
        text.push_back(char16_t(u'a' + i % 26));
    return text;
}

void StringCopy(benchmark::State& state)
{
    std::u16string source = MakeText(size_t(state.range(0)));
    String text(source.data(), uint32_t(source.size()));
    for (auto _ : state) {
        String copy(text);
        benchmark::DoNotOptimize(copy.Text());
    }
}

void StdCopy(benchmark::State& state)
{
    std::u16string text = MakeText(size_t(state.range(0)));
    for (auto _ : state) {
        std::u16string copy(text);
        benchmark::DoNotOptimize(copy.data());
    }
}

void StringAppend(benchmark::State& state)
{
    std::u16string piece = MakeText(16);
    for (auto _ : state) {
        // A fresh string each iteration makes growth from empty part of the cost: an argument of
        // 64 appends 64 pieces of 16 units, 1024 in all.
        String text;
        for (int i = 0; i < state.range(0); ++i)
            text.Append(piece.data(), uint32_t(piece.size()));
        benchmark::DoNotOptimize(text.Text());
    }
}

void StdAppend(benchmark::State& state)
{
    std::u16string piece = MakeText(16);
    for (auto _ : state) {
        std::u16string text;
        for (int i = 0; i < state.range(0); ++i)
            text.append(piece);
        benchmark::DoNotOptimize(text.data());
    }
}

void StringCompare(benchmark::State& state)
{
    std::u16string source = MakeText(size_t(state.range(0)));
    // Two separately built strings with equal contents leave no early difference at which a
    // comparison could stop.
    String a(source.data(), uint32_t(source.size())), b(source.data(), uint32_t(source.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Compare(b));
}

void StdCompare(benchmark::State& state)
{
    std::u16string a = MakeText(size_t(state.range(0))), b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a.compare(b));
}

void StringSubstring(benchmark::State& state)
{
    std::u16string source = MakeText(size_t(state.range(0)));
    String text(source.data(), uint32_t(source.size()));
    for (auto _ : state) {
        String part = text.Substring(3, text.Length() / 2);
        benchmark::DoNotOptimize(part.Text());
    }
}

void StdSubstring(benchmark::State& state)
{
    std::u16string text = MakeText(size_t(state.range(0)));
    for (auto _ : state) {
        // For the shortest text, 8 units, this takes 4 units from index 3. A start beyond the end
        // would throw.
        std::u16string part = text.substr(3, text.size() / 2);
        benchmark::DoNotOptimize(part.data());
    }
}

} // namespace

// The range up to 1048576 units shows whether copying time grows with length, which small sizes
// alone would hide.
BENCHMARK(StringCopy)->Arg(8)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(StdCopy)->Arg(8)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(StringAppend)->Arg(4)->Arg(64)->Arg(4096);
BENCHMARK(StdAppend)->Arg(4)->Arg(64)->Arg(4096);
BENCHMARK(StringCompare)->Arg(8)->Arg(64)->Arg(4096);
BENCHMARK(StdCompare)->Arg(8)->Arg(64)->Arg(4096);
BENCHMARK(StringSubstring)->Arg(8)->Arg(64)->Arg(4096);
BENCHMARK(StdSubstring)->Arg(8)->Arg(64)->Arg(4096);
