/*
 * Serves a sparse, ordered map of index to name through COM. GetNameAt accepts an index from 0 to
 * the count and gives an empty text where no name is set, while FindName and the position calls
 * see named entries alone. A host walks from GetFirstPosition through GetNextName until the
 * position is null. A position holds an index and no pointer into the map, so names added during a
 * walk cannot leave it dangling.
 */
#include "WexelExt/DXPlugin/StringMap.h"

#include <cstdint>

namespace WexelExt {
namespace DXPlugin {

CStringMap::CStringMap(const char *title, int count) : m_title(title ? title : ""), m_count(count) {}

HRESULT STDMETHODCALLTYPE CStringMap::QueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IMfxNameList) || IsEqualIID(id, IID_IMfxNameList2)) {
        *result = static_cast<IMfxNameList2 *>(this);
        AddRef();
        return S_OK;
    }
    *result = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CStringMap::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

ULONG STDMETHODCALLTYPE CStringMap::Release() {
    // The new count is kept in a local because no member may be read after the delete. Counting
    // starts at 0, so a new list needs an AddRef before its first Release.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        delete this;
    }
    return count;
}

void CStringMap::CopyText(const char *source, char *text, int size) {
    if (size <= 0) {
        return;
    }
    int i = 0;
    // With a size of 4, "Piano" is cut to "Pia" and the zero takes the fourth place.
    for (; i < size - 1 && source[i]; ++i) {
        text[i] = source[i];
    }
    text[i] = '\0';
}

HRESULT STDMETHODCALLTYPE CStringMap::GetTitle(char *text, int size) {
    if (!text) {
        return E_POINTER;
    }
    CopyText(m_title.GetCString(), text, size);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetIndexCount(int *count) {
    if (!count) {
        return E_POINTER;
    }
    *count = m_count;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetNameAt(int index, char *text, int size) {
    // A null text with a size of 0 is accepted, which lets a caller test the index alone.
    if (!text && size > 0) {
        return E_POINTER;
    }
    if (index < 0 || index >= m_count) {
        return E_INVALIDARG;
    }
    const auto it = m_names.find(index);
    if (text) {
        CopyText(it == m_names.end() ? "" : it->second.GetCString(), text, size);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetNamedCount(int *count) {
    if (!count) {
        return E_POINTER;
    }
    *count = static_cast<int>(m_names.size());
    return S_OK;
}

// A position is the named index plus one; the end is null.
MfxNamePosition CStringMap::PositionOf(CNames::const_iterator it, const CNames &names) {
    // Without the + 1, a name at index 0 would look like the end of the walk.
    return it == names.end() ? nullptr : reinterpret_cast<MfxNamePosition>(static_cast<intptr_t>(it->first) + 1);
}

HRESULT STDMETHODCALLTYPE CStringMap::GetFirstPosition(MfxNamePosition *position) {
    if (!position) {
        return E_POINTER;
    }
    *position = PositionOf(m_names.cbegin(), m_names);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::GetNextName(MfxNamePosition *position, int *index, char *text, int size) {
    if (!position || (!text && size > 0)) {
        return E_POINTER;
    }
    if (!*position) {
        return S_FALSE;
    }
    const auto it = m_names.find(static_cast<int>(reinterpret_cast<intptr_t>(*position) - 1));
    // An index that has no name ends the walk, with the position and the outputs left as they
    // were.
    if (it == m_names.end()) {
        return S_FALSE;
    }
    if (index) {
        *index = it->first;
    }
    if (text) {
        CopyText(it->second.GetCString(), text, size);
    }
    *position = PositionOf(std::next(it), m_names);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CStringMap::FindName(int index, char *text, int size) {
    if (!text && size > 0) {
        return E_POINTER;
    }
    const auto it = m_names.find(index);
    if (it == m_names.end()) {
        // S_FALSE is a success code, so a caller has to compare with S_OK to learn whether there
        // was a name.
        return S_FALSE;
    }
    if (text) {
        CopyText(it->second.GetCString(), text, size);
    }
    return S_OK;
}

void CStringMap::SetName(int index, const char *name) {
    // A null name is stored as an empty text and still counts as a named index.
    m_names[index] = name ? name : "";
}

} // namespace DXPlugin
} // namespace WexelExt
