#include "WexelExt/DXPlugin/DXPlug.h"

namespace WexelExt {
namespace DXPlugin {

int CDXPlug::SizeMax() {
    return 0;
}

HRESULT CDXPlug::WriteToStream(IStream *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::ReadFromStream(IStream *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetPresetCount(int *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetPresetName(int, WCHAR *, int) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::SetPreset(int) {
    return E_NOTIMPL;
}

} // namespace DXPlugin
} // namespace WexelExt
