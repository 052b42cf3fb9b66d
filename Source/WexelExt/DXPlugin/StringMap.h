#pragma once

#include "Platform/DXiHost/MfxInstrument.h"
#include "Platform/DirectShowBase/Unknown.h"
#include "Wexel/Core/Containers/String.h"

#include <map>

namespace WexelExt {
namespace DXPlugin {

// One of the instrument's name lists as a soft-synth host reads it: a title, a number of index
// positions and the names of some of them. The count is shared between threads, so it is
// interlocked; the names change only under the owning instrument's lock. A host may hold a list
// longer than the instrument and the filter: each counts as an object of the module, which stays
// loaded while one lives.
class CStringMap : public IMfxNameList2 {
public:
    CStringMap(const char *title, int count);
    CStringMap(const CStringMap &) = delete;
    CStringMap &operator=(const CStringMap &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTitle(char *text, int size) override;
    HRESULT STDMETHODCALLTYPE GetIndexCount(int *count) override;
    HRESULT STDMETHODCALLTYPE GetNameAt(int index, char *text, int size) override;
    HRESULT STDMETHODCALLTYPE GetNamedCount(int *count) override;
    HRESULT STDMETHODCALLTYPE GetFirstPosition(MfxNamePosition *position) override;
    HRESULT STDMETHODCALLTYPE GetNextName(MfxNamePosition *position, int *index, char *text, int size) override;
    HRESULT STDMETHODCALLTYPE FindName(int index, char *text, int size) override;

    // Sets or replaces the name at an index.
    void SetName(int index, const char *name);

    // Copies a text into a host buffer of size characters: a longer text is cut to size - 1
    // characters; nothing is written for a size of 0 or less.
    static void CopyText(const char *source, char *text, int size);

protected:
    virtual ~CStringMap() = default;

private:
    using CNames = std::map<int, Wexel::Core::CString>;

    static MfxNamePosition PositionOf(CNames::const_iterator it, const CNames &names);

    DirectShowBase::CBaseObject m_moduleObject{L"Name list"};
    volatile LONG m_refCount = 0;
    CNames m_names;
    Wexel::Core::CString m_title;
    int m_count;
};

} // namespace DXPlugin
} // namespace WexelExt
