#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <memory>

namespace Wexel::AngelScriptEngine {

// A copy of a range of an array of objects or handles, holding the array and each element, for a
// sort whose comparisons run script code: that code may resize the array or replace its elements,
// which releases them while the sort still holds them. The sorted copy goes back only over the
// elements it came from.
class CHeldArrayRange {
public:
    CHeldArrayRange(CScriptArray &array, asUINT start, asUINT count);
    CHeldArrayRange(const CHeldArrayRange &) = delete;
    CHeldArrayRange &operator=(const CHeldArrayRange &) = delete;
    ~CHeldArrayRange();

    // False when there was no memory for the copy.
    bool IsHeld() const { return m_sorted != nullptr; }
    // The copy to sort in place.
    void **Elements() { return m_sorted.get(); }
    // Writes the copy over the range if the array still holds the elements it held when copied,
    // slot by slot; false, leaving the array as it is, if not.
    bool WriteBack();

private:
    void **Range() const;

    CScriptArray &m_array;
    asIScriptEngine &m_engine;
    asITypeInfo *const m_elementType;
    const asUINT m_start;
    const asUINT m_count;
    const asUINT m_size;
    std::unique_ptr<void *[]> m_original;
    std::unique_ptr<void *[]> m_sorted;
};

} // namespace Wexel::AngelScriptEngine
