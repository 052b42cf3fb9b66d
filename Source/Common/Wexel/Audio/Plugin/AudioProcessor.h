#pragma once

#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <cstdint>

namespace Wexel::Audio::DSP {
class IIOConfiguration;
class IProcessInfo;
struct CFilterSetup;
struct CProcessContext;
} // namespace Wexel::Audio::DSP

namespace Wexel::Audio::Plugin {

// The audio side of a plug-in as a host drives it: set-up, blocks, bypass and parameters. Process
// runs on the host's audio thread, the rest on its control thread.
class IAudioProcessor {
public:
    using CParameters = Containers::IVector<DataModel::Objects::ICaptureParam>;
    using CConstParameters = Containers::IConstVector<DataModel::Objects::ICaptureParam>;

    virtual const DSP::IProcessInfo *GetProcessInfo() const = 0;
    virtual const DSP::IIOConfiguration *GetCurrentIOConfiguration() const = 0;
    // Samples; -1 is endless.
    virtual int32_t GetTailLength() const = 0;
    virtual int32_t GetLatency() const = 0;
    // Before any block and before Start.
    virtual void Prepare(double sampleRate, const DSP::CFilterSetup &setup) = 0;
    // Applies the set-up of the last Prepare again.
    virtual void Start() = 0;
    virtual void Process(const DSP::CProcessContext &context) = 0;
    virtual void Reset() = 0;
    virtual void Stop() = 0;
    virtual void SetBypass(bool bypass) = 0;
    virtual bool IsBypassed() const = 0;
    // The input parameters ("Bypass" first), then the output values.
    virtual const CConstParameters &GetParameters() const = 0;
    virtual CParameters &GetParameters() = 0;
    // Without an edit gesture; an index beyond the parameters changes nothing.
    virtual void SetParameterValue(int index, double value) = 0;
    virtual ~IAudioProcessor() = default;
};

} // namespace Wexel::Audio::Plugin
