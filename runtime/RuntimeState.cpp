#include "RuntimeState.h"

#include "ZovCore.h"

namespace qem {

void EngineRecordDelete::operator()(ZovCore* engine) const
{
    delete engine;
}

RuntimeState& runtime()
{
    static RuntimeState state;
    return state;
}

} // namespace qem
