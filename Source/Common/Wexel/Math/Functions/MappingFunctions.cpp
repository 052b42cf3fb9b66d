/*
 * Picks a link law's forward and inverse functions from one table of getters, read from both ends.
 */
#include "Wexel/Math/Functions/MappingFunctions.h"

#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::Math {

void GetMappingFunctions(int law, const IFunction *&forward, const IFunction *&inverse) {
    using Getter = const IFunction *(*)();
    static constexpr Getter Laws[13] = {
        &GetSharedNormLog3Function, &GetSharedNormLog2Function,   &GetSharedNormLog1Function,
        &GetSharedIdentityFunction, &GetSharedSquareRootFunction, &GetSharedNormLogFunction,
        &GetSharedIdentityFunction, &GetSharedNormExpFunction,    &GetSharedSquareFunction,
        &GetSharedIdentityFunction, &GetSharedNormExp1Function,   &GetSharedNormExp2Function,
        &GetSharedNormExp3Function,
    };
    // Checked before indexing, since both law and 12 - law must lie within 0 to 12.
    if (law < 0 || law > 12) {
        forward = inverse = GetSharedIdentityFunction();
        return;
    }
    // Law 4 gives the square root forward and, from entry 8, the square as inverse.
    forward = Laws[law]();
    inverse = Laws[12 - law]();
}

} // namespace Wexel::Math
