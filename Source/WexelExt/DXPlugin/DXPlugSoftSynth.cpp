#include "WexelExt/DXPlugin/DXPlug.h"

namespace WexelExt {
namespace DXPlugin {

HRESULT CDXPlug::Connect(IUnknown *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::Disconnect() {
    return E_NOTIMPL;
}

HRESULT CDXPlug::OnStart(LONG) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::OnLoop(LONG, LONG) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::OnStop(LONG) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::OnEvents(LONG, LONG, LONG, IMfxEventQueue *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::OnInput(LONG, IMfxDataQueue *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetArray(LONG **, int *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::PatchQuery1(int, int) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::PatchQuery2(int, int) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetPatchNames(int, IMfxNameList **) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetNoteNames(int, int, IMfxNameList **) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetControllerNames(IMfxNameList **) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetRPNNames(IMfxNameList **) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetNRPNNames(IMfxNameList **) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::SetOutputPort(IMfxEventSink *) {
    return E_NOTIMPL;
}

HRESULT CDXPlug::GetOutputPort(IMfxEventSink **) {
    return E_NOTIMPL;
}

void CDXPlug::ProcessPendingCCEvents(int64_t, LONG) {}

Wexel::Audio::MIDI::IMIDITarget *CDXPlug::GetMIDIOutputTarget() {
    return nullptr;
}

void CDXPlug::OnOutputValueChanged(int, double) {}

} // namespace DXPlugin
} // namespace WexelExt
