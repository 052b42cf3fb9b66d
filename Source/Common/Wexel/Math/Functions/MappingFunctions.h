#pragma once

namespace Wexel::Math {

class IFunction;

// Link laws: a number from 0 to 12 chooses a pair of shared functions (forward, inverse) shaped
// for values normalised to 0..1. The table is symmetric around 6: law 12 - n is the inverse of
// law n. Laws 3, 6 (the default) and 9, and every number outside the table, are the identity.
constexpr int DefaultMappingLaw = 6;

// The law's pair of process-wide shared functions, never to be deleted by the caller.
void GetMappingFunctions(int law, const IFunction *&forward, const IFunction *&inverse);

} // namespace Wexel::Math
