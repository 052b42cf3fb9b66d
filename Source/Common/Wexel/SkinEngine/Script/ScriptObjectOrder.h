#pragma once

#include "Wexel/SkinEngine/Script/ScriptDeadline.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <cstddef>
#include <string>

namespace Wexel::AngelScriptEngine {

// The order of an array's objects or handles by their type's opCmp, for the engine's own sort. The
// method is found and called as the array add-on does: nested in the calling script's context (in
// one of the engine's when no script runs or it cannot nest), a null handle before every object
// (after it, descending). Once a comparison does not finish, every further one answers at once, so
// that a sort ends soon with all its elements still in the array; when the order ends, the
// calling script gets the exception that opCmp raised, or is aborted as the comparison was. The
// add-on went on comparing after each (told every time, past any abort), and two null handles
// were each less than the other.
class CScriptObjectOrder {
public:
    // The opCmp of the array's elements; null when their type has none or several.
    static asIScriptFunction *CompareOf(const CScriptArray &array);

    CScriptObjectOrder(asIScriptEngine &engine, asIScriptFunction &compare, bool ascending);
    CScriptObjectOrder(const CScriptObjectOrder &) = delete;
    CScriptObjectOrder &operator=(const CScriptObjectOrder &) = delete;
    ~CScriptObjectOrder();

    bool Less(void *first, void *second);
    // Between pieces of a sort's work (the elements it placed): true when the sort should end,
    // because a comparison did not finish or the script passed its time, which is asked with the
    // calling script's own state.
    bool Stop(std::size_t placed);

private:
    // A comparison's cost in the deadline's steps, which are elements placed.
    static constexpr std::size_t kStepsPerComparison = 64;

    bool Nest();
    void Unnest();

    asIScriptEngine &m_engine;
    asIScriptFunction &m_compare;
    const bool m_ascending;
    asIScriptContext *const m_caller;
    // Where opCmp runs now (null between pieces), and a context of the engine's if one was needed.
    asIScriptContext *m_context = nullptr;
    asIScriptContext *m_requested = nullptr;
    std::size_t m_comparisons = 0;
    // The first comparison that did not finish: its outcome and exception.
    int m_outcome = asEXECUTION_FINISHED;
    std::string m_exception;
    CScriptDeadline m_deadline;
};

} // namespace Wexel::AngelScriptEngine
