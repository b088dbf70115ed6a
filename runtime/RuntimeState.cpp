#include "RuntimeState.h"

#include "EngineOwnership.h"

namespace qem {

void EngineRecordDelete::operator()(ZovCore* engine) const
{
    scopelet::releaseEngine(engine);
}

RuntimeState& runtime()
{
    static RuntimeState state;
    return state;
}

} // namespace qem
