/*
 * Moves a plug-in's state between its IPersistStream and a byte vector, with a memory stream in
 * between. Save and Load fetch the interface from the filter, hand it to SaveBytes or LoadBytes,
 * release it and turn a failed result into text. Load gets its bytes from a file, while Save
 * leaves writing them to the caller.
 */
#include "QuarvexHost/PluginState.h"

#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/UserFiles.h"

#include <objidl.h>

namespace QuarvexHost {

namespace {

// The caller owns the returned reference and must release it.
IPersistStream *PersistenceOf(IBaseFilter *filter, std::string *error) {
    IPersistStream *persist = nullptr;
    if (FAILED(filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void **>(&persist))) || !persist) {
        *error = "the plug-in keeps no state (it has no IPersistStream)";
        return nullptr;
    }
    return persist;
}

} // namespace

// Each step runs only if those before it succeeded, so the first failure is the result returned,
// and the stream is released on every path.
HRESULT CPluginState::SaveBytes(IPersistStream *persist, std::vector<uint8_t> *bytes) {
    IStream *stream = nullptr;
    // TRUE makes the stream free its memory on its last release, so the bytes must be copied out
    // before that.
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(result)) {
        result = persist->Save(stream, TRUE);
    }
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result)) {
        result = GetHGlobalFromStream(stream, &memory);
    }
    STATSTG status{};
    if (SUCCEEDED(result)) {
        // The length comes from the stream because the global memory block may be larger than what
        // was written. STATFLAG_NONAME avoids a name string that would have to be freed.
        result = stream->Stat(&status, STATFLAG_NONAME);
    }
    if (SUCCEEDED(result)) {
        const auto *data = static_cast<const uint8_t *>(GlobalLock(memory));
        bytes->assign(data, data + status.cbSize.QuadPart);
        GlobalUnlock(memory);
    }
    if (stream) {
        stream->Release();
    }
    return result;
}

HRESULT CPluginState::LoadBytes(IPersistStream *persist, const std::vector<uint8_t> &bytes) {
    IStream *stream = nullptr;
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    ULONG written = 0;
    if (SUCCEEDED(result) && !bytes.empty()) {
        result = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    }
    if (SUCCEEDED(result)) {
        // Writing left the position at the end, where Load would find nothing to read.
        LARGE_INTEGER zero{};
        result = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    }
    if (SUCCEEDED(result)) {
        result = persist->Load(stream);
    }
    if (stream) {
        stream->Release();
    }
    return result;
}

bool CPluginState::Save(IBaseFilter *filter, std::vector<uint8_t> *bytes, std::string *error) {
    IPersistStream *persist = PersistenceOf(filter, error);
    if (!persist) {
        return false;
    }
    const HRESULT result = SaveBytes(persist, bytes);
    persist->Release();
    if (FAILED(result)) {
        *error = "the plug-in could not save its state: " + DescribeResult(result);
        return false;
    }
    return true;
}

bool CPluginState::Load(IBaseFilter *filter, const std::string &path, std::string *error) {
    std::vector<uint8_t> bytes;
    // The file is read before the plug-in is touched, so an unreadable file leaves its state as it
    // was.
    if (!ReadWholeFile(path, "the state file ", &bytes, error)) {
        return false;
    }
    IPersistStream *persist = PersistenceOf(filter, error);
    if (!persist) {
        return false;
    }
    const HRESULT result = LoadBytes(persist, bytes);
    persist->Release();
    if (FAILED(result)) {
        *error = "the plug-in refused the state in " + path + " (" + DescribeResult(result) +
                 "): the file is damaged or is not a state this plug-in saved; --save-state saves one";
        return false;
    }
    return true;
}

} // namespace QuarvexHost
