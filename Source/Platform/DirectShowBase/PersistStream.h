#pragma once

#include <windows.h>
#include <objidl.h>

namespace DirectShowBase {

// IPersistStream of a filter: a version written as 24 bytes of UTF-16 text ("%011d "), then what
// the derived class writes. The derived class supplies the IUnknown operations (through its
// controlling object) and the class identifier.
class CPersistStream : public IPersistStream {
public:
    CPersistStream(IUnknown *outer, HRESULT *result);
    virtual ~CPersistStream() = default;

    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream *stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream *stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER *size) override;

    virtual DWORD GetSoftwareVersion() { return 0; }
    // The size of what WriteToStream writes, at most.
    virtual int SizeMax() { return 0; }
    virtual HRESULT WriteToStream(IStream *) { return S_OK; }
    virtual HRESULT ReadFromStream(IStream *) { return S_OK; }

    void SetDirty(bool dirty) { m_dirty = dirty; }
    // The version read by the last Load.
    int GetLoadedVersion() const { return m_loadedVersion; }

    // The version text: its 24 bytes, and reading it back (a sign, digits, and one end mark that
    // must be a zero, a tab, a line feed, a carriage return or a space).
    static HRESULT WriteVersion(IStream *stream, int version);
    static HRESULT ReadVersion(IStream *stream, int *version);

private:
    bool m_dirty = false;
    int m_loadedVersion = 0;
};

} // namespace DirectShowBase
