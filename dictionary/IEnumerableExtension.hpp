#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <ranges>
#include <utility>
#include <vector>

namespace quillrun {

// Random choice and shuffling over the one generator that the dictionary and the deck share.
// Main thread only: the generator is not locked.
class IEnumerableExtension {
public:
    // The shared generator, seeded from the clock at first use.
    static std::mt19937& Rand();
    // Reseeds it, so a test or a tool run can repeat its draws.
    static void Seed(uint32_t seed);

    // A uniform index in [0, count); count must not be 0.
    static size_t RandomIndex(size_t count);

    // A uniformly chosen element; nothing (and an error line) for an empty input.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static auto Random(const R& range) -> std::optional<std::ranges::range_value_t<R>> {
        const auto count = static_cast<size_t>(std::ranges::size(range));
        if (count == 0) {
            ReportEmpty();
            return std::nullopt;
        }
        return std::ranges::begin(range)[static_cast<std::ptrdiff_t>(RandomIndex(count))];
    }
    // Other sequences are first copied, then chosen from.
    template <std::ranges::input_range R>
    requires(!std::ranges::random_access_range<R>) static auto Random(const R& range)
        -> std::optional<std::ranges::range_value_t<R>> {
        std::vector<std::ranges::range_value_t<R>> copy(std::ranges::begin(range), std::ranges::end(range));
        return Random(copy);
    }

    // The elements ordered by a random non-negative key each, ascending and stable: a new
    // order at every call.
    template <std::ranges::input_range R>
    static auto Shuffle(const R& range) -> std::vector<std::ranges::range_value_t<R>> {
        using T = std::ranges::range_value_t<R>;
        std::vector<std::pair<int32_t, T>> keyed;
        std::uniform_int_distribution<int32_t> key(0, std::numeric_limits<int32_t>::max());
        for (const auto& element : range)
            keyed.emplace_back(key(Rand()), element);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(keyed.size());
        for (auto& entry : keyed)
            out.push_back(std::move(entry.second));
        return out;
    }

    // size copies of element.
    template <typename T>
    static std::vector<T> CreateEnumerable(size_t size, const T& element) {
        return std::vector<T>(size, element);
    }

private:
    static void ReportEmpty();
};

}  // namespace quillrun
