/*
 * Saves and loads a filter's state as a version text followed by the derived class's data. Save
 * and Load run the same two steps in the same order, so WriteToStream and ReadFromStream must
 * agree on the layout that follows the text.
 */
#include "Platform/DirectShowBase/PersistStream.h"

#include <vfwmsgs.h>

#include <cstdio>

namespace DirectShowBase {

CPersistStream::CPersistStream(IUnknown *, HRESULT *) {}

HRESULT CPersistStream::IsDirty() {
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT CPersistStream::Load(IStream *stream) {
    if (!stream) {
        return E_POINTER;
    }
    int version = 0;
    const HRESULT result = ReadVersion(stream, &version);
    if (FAILED(result)) {
        return result;
    }
    // Stored before the data is read, so ReadFromStream can call GetLoadedVersion to choose a
    // layout.
    m_loadedVersion = version;
    return ReadFromStream(stream);
}

HRESULT CPersistStream::Save(IStream *stream, BOOL clearDirty) {
    if (!stream) {
        return E_POINTER;
    }
    HRESULT result = WriteVersion(stream, static_cast<int>(GetSoftwareVersion()));
    if (FAILED(result)) {
        return result;
    }
    result = WriteToStream(stream);
    if (FAILED(result)) {
        return result;
    }
    // Reached only when both writes worked; a failed save leaves the flag as it was.
    m_dirty = !clearDirty;
    return result;
}

HRESULT CPersistStream::GetSizeMax(ULARGE_INTEGER *size) {
    if (!size) {
        return E_POINTER;
    }
    // The 24 are the version text: 12 characters of two bytes.
    size->QuadPart = static_cast<ULONGLONG>(static_cast<LONGLONG>(SizeMax()) + 24);
    return S_OK;
}

HRESULT CPersistStream::WriteVersion(IStream *stream, int version) {
    char text[32];
    // Fills 12 characters for any int: 7 gives ten zeros, the 7 and a space. The terminator is not
    // written to the stream.
    std::snprintf(text, sizeof text, "%011d ", version);
    WCHAR wide[12];
    for (int i = 0; i < 12; ++i) {
        wide[i] = static_cast<WCHAR>(static_cast<unsigned char>(text[i]));
    }
    ULONG written = 0;
    const HRESULT result = stream->Write(wide, sizeof wide, &written);
    if (FAILED(result)) {
        return result;
    }
    return written == sizeof wide ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT CPersistStream::ReadVersion(IStream *stream, int *version) {
    bool negative = false;
    unsigned int value = 0;
    // Reads one character at a time so that the stream stops right behind the end mark, where the
    // derived class's data begins.
    for (bool first = true;; first = false) {
        WCHAR unit = 0;
        ULONG read = 0;
        const HRESULT result = stream->Read(&unit, sizeof unit, &read);
        if (FAILED(result)) {
            return result;
        }
        if (read != sizeof unit) {
            return VFW_E_INVALID_FILE_FORMAT;
        }
        if (first && unit == L'-') {
            negative = true;
        } else if (unit >= L'0' && unit <= L'9') {
            // Unsigned, so too many digits wrap around instead of overflowing a signed int.
            value = value * 10u + static_cast<unsigned int>(unit - L'0');
        } else if (unit == 0 || unit == 9 || unit == 10 || unit == 13 || unit == 32) {
            break;
        } else {
            return VFW_E_INVALID_FILE_FORMAT;
        }
    }
    *version = static_cast<int>(negative ? 0u - value : value);
    return S_OK;
}

} // namespace DirectShowBase
