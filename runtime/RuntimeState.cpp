/*
 * Holds the process's single runtime state, made on the first call to runtime().
 */
#include "RuntimeState.h"

namespace qem {

RuntimeState& runtime()
{
    static RuntimeState state;
    return state;
}

} // namespace qem
