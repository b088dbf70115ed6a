#pragma once

// Counts the work of the collision service's occupancy queries. Only for test executables that link the
// engine.

#include "OccupancyQuery.h"

#include <cstdint>

namespace qem::test {

/// While it lives, counts the boxes every occupancy query of the process answers, and those of them for
/// which the service's sweeps ran.
class OccupancyCount : public scopelet::OccupancyWatcher
{
public:
    OccupancyCount() : mPrevious(scopelet::OccupancyQuery::setWatcher(this)) {}
    ~OccupancyCount() override { scopelet::OccupancyQuery::setWatcher(mPrevious); }
    OccupancyCount(const OccupancyCount&) = delete;
    OccupancyCount& operator=(const OccupancyCount&) = delete;

    void answered(bool swept) override
    {
        ++asked;
        if (swept)
            ++this->swept;
    }

    std::uint64_t asked = 0;
    std::uint64_t swept = 0;

private:
    scopelet::OccupancyWatcher* mPrevious;
};

} // namespace qem::test
