#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <cstddef>

namespace Wexel::AngelScriptEngine {

class CASEngine;

// For a function that scripts call and whose work grows with its input (a search, a sort): it
// counts its steps and asks, every so many of them, whether the script running on this thread has
// passed its time. Once the answer is yes, the run is being aborted (and the abort told) by the
// script's engine, and the function ends its work at once with any result.
class CScriptDeadline {
public:
    CScriptDeadline() : m_context(asGetActiveContext()) {}

    // Counts steps of work; true once the script has passed its time.
    bool Passed(std::size_t steps) {
        m_steps += steps;
        if (m_steps < kStepsBetweenQuestions || m_passed)
            return m_passed;
        m_steps = 0;
        return m_passed = Ask();
    }
    // Whether an earlier count found the time passed.
    bool HasPassed() const { return m_passed; }

private:
    static constexpr std::size_t kStepsBetweenQuestions = std::size_t(1) << 16;

    bool Ask();

    asIScriptContext *m_context;
    // The script's engine, looked up at the first question only: the library's lookup takes the
    // engine's shared lock, under Wine a round trip to the wineserver.
    CASEngine *m_engine = nullptr;
    bool m_engineLookedUp = false;
    std::size_t m_steps = 0;
    bool m_passed = false;
};

} // namespace Wexel::AngelScriptEngine
