#pragma once

#include <windows.h>
#include <mmreg.h>

#include <cstdint>

namespace Wexel::Audio::DSP {
class ITransportInfo;
}
namespace Wexel::Audio::MIDI {
class IMIDITarget;
}

namespace WexelExt {
namespace DXPlugin {

struct CDXBuffer;

// The processing side of a DirectX plug-in instance as its filter and pins drive it: formats,
// resources and one segment of audio at a time. The processor implements the audio operations;
// the filter supplies the host's transport, the MIDI output and what to do with output values.
class CDXi {
public:
    virtual HRESULT Initialize() = 0;
    virtual HRESULT IsValidInputFormat(const WAVEFORMATEX *format) = 0;
    virtual HRESULT IsValidOutputFormat(const WAVEFORMATEX *format) = 0;
    virtual HRESULT IsValidTransform(const WAVEFORMATEX *input, const WAVEFORMATEX *output) = 0;
    virtual HRESULT AdjustOutputFormat(const WAVEFORMATEX *input, WAVEFORMATEX *output) = 0;
    virtual const WAVEFORMATEX *GetInputFormat() const = 0;
    virtual const WAVEFORMATEX *GetOutputFormat() const = 0;
    virtual HRESULT Process(int64_t position, CDXBuffer *input, CDXBuffer *output) = 0;
    virtual HRESULT AllocateResources() = 0;
    virtual HRESULT FreeResources() = 0;
    virtual ~CDXi() = default;
    virtual Wexel::Audio::DSP::ITransportInfo *GetTransportInfo() = 0;
    // Null when the host gave no output port.
    virtual Wexel::Audio::MIDI::IMIDITarget *GetMIDIOutputTarget() = 0;
    virtual void OnOutputValueChanged(int index, double value) = 0;
};

} // namespace DXPlugin
} // namespace WexelExt
