/*
 * Keeps two copies of a range's pointers, one to sort and one as the record of what the array
 * held.
 */
#include "Wexel/SkinEngine/Script/ScriptHeldArrayRange.h"

#include <algorithm>
#include <new>

namespace Wexel::AngelScriptEngine {

CHeldArrayRange::CHeldArrayRange(CScriptArray &array, asUINT start, asUINT count)
    : m_array(array), m_engine(*array.GetArrayObjectType()->GetEngine()),
      m_elementType(array.GetArrayObjectType()->GetSubType()), m_start(start), m_count(count), m_size(array.GetSize()),
      m_original(new (std::nothrow) void *[count]), m_sorted(m_original ? new (std::nothrow) void *[count] : nullptr) {
    // Null if either allocation failed; no reference is taken then, and the destructor returns
    // early to match.
    if (!m_sorted)
        return;
    m_array.AddRef();
    std::copy(Range(), Range() + m_count, m_original.get());
    std::copy(Range(), Range() + m_count, m_sorted.get());
    for (asUINT i = 0; i < m_count; ++i)
        if (m_original[i])
            m_engine.AddRefScriptObject(m_original[i], m_elementType);
}

CHeldArrayRange::~CHeldArrayRange() {
    if (!m_sorted)
        return;
    for (asUINT i = 0; i < m_count; ++i)
        if (m_original[i])
            m_engine.ReleaseScriptObject(m_original[i], m_elementType);
    m_array.Release();
}

bool CHeldArrayRange::WriteBack() {
    // The size is compared first, so Range() is not read past the end of a shrunken array.
    if (m_array.GetSize() != m_size || !std::equal(m_original.get(), m_original.get() + m_count, Range()))
        return false;
    // The same pointers return in another order, so the array's reference counts need no change.
    std::copy(m_sorted.get(), m_sorted.get() + m_count, Range());
    return true;
}

void **CHeldArrayRange::Range() const {
    return static_cast<void **>(m_array.GetBuffer()) + m_start;
}

} // namespace Wexel::AngelScriptEngine
