#pragma once

// How the benchmarks time their work so that a loaded machine cannot flip a figure: the best of several runs,
// and ways of doing the same work compared block by block in alternation, so that a change in the machine's
// load falls on each of them alike.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace qem::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The seconds this thread has run so far: what other programs on a busy machine take is not counted, nor
/// the time this thread waits for them.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// The seconds `run` takes, timed as a whole.
inline double secondsOf(const std::function<void()>& run)
{
    const Clock::time_point start = Clock::now();
    run();
    return secondsSince(start);
}

/// The best of `repeats` runs, in milliseconds.
inline double bestMs(int repeats, const std::function<void()>& run)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < repeats; ++i)
        best = std::min(best, secondsOf(run) * 1000);
    return best;
}

/// Ways of doing the same work, compared like for like. The work is cut into `blocks`; each way is given a
/// block number and returns the seconds it spent on that block (timing itself, so that it can leave out its
/// own preparation). In each of `repeats` rounds every block is done by every way, one way right after the
/// other, the order turned round in every other round; a block's best time over the rounds counts. Returns,
/// for each way, the sum over the blocks of those best times.
inline std::vector<double> alternatingBest(int blocks, int repeats,
                                           const std::vector<std::function<double(int block)>>& ways)
{
    const std::size_t count = ways.size();
    std::vector<std::vector<double>> best(
        count, std::vector<double>(std::size_t(blocks), std::numeric_limits<double>::infinity()));
    for (int round = 0; round < repeats; ++round) {
        for (int block = 0; block < blocks; ++block) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t way = round % 2 ? count - 1 - i : i;
                best[way][std::size_t(block)] = std::min(best[way][std::size_t(block)], ways[way](block));
            }
        }
    }
    std::vector<double> sums(count, 0.0);
    for (std::size_t way = 0; way < count; ++way)
        for (double seconds : best[way])
            sums[way] += seconds;
    return sums;
}

/// Timings of single runs.
struct Samples
{
    std::vector<double> values;

    void add(double value) { values.push_back(value); }
    double mean() const
    {
        double sum = 0;
        for (double v : values)
            sum += v;
        return sum / double(values.size());
    }
    /// The value a share `p` (0 to 1) of the others lie below.
    double percentile(double p) const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::size_t(p * double(sorted.size() - 1))];
    }
    /// The upper of the two middle values when their count is even.
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

} // namespace qem::bench
