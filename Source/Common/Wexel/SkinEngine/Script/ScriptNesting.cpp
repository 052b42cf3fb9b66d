#include "Wexel/SkinEngine/Script/ScriptNesting.h"

namespace Wexel::AngelScriptEngine {

bool IsScriptNestingWithinLimit(const char *text) {
    int depth = 0;
    for (const char *c = text; c && *c; ++c) {
        if (*c == '(' || *c == '[' || *c == '{') {
            if (++depth > kMaxScriptNesting)
                return false;
        } else if ((*c == ')' || *c == ']' || *c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

} // namespace Wexel::AngelScriptEngine
