#pragma once

#include <cstdint>

namespace Wexel::Audio::DSP {

// The audio set-up a plug-in hands to the objects it hosts (hosted plug-ins in custom properties)
// when it is prepared. Compared field by field.
struct AudioInitConfig {
    double sampleRate = 0.0;
    // 0 or less: unknown.
    int32_t maxBlockSize = 0;
    // Channels offered to a hosted plug-in; -1: unknown.
    int32_t connectedInputs = -1;
    int32_t connectedOutputs = -1;
    int32_t inputBuses = 0;
    int32_t outputBuses = 0;

    bool operator==(const AudioInitConfig &other) const {
        return sampleRate == other.sampleRate && maxBlockSize == other.maxBlockSize &&
               connectedInputs == other.connectedInputs && connectedOutputs == other.connectedOutputs &&
               inputBuses == other.inputBuses && outputBuses == other.outputBuses;
    }
    bool operator!=(const AudioInitConfig &other) const { return !(*this == other); }
};

// An object that prepares itself for the audio set-up of the plug-in that holds it.
class IAudioInit {
public:
    static constexpr const char *InterfaceID = "{8A9E5CCD-CA2F-4624-9AB6-BFC70768FEBE}";

    virtual void Init(const AudioInitConfig &config) = 0;
    virtual ~IAudioInit() = default;
};

class IProcessInfo;

// How a plug-in wants the objects it hosts set up: from what a hosted processor offers (its
// process information, null when unknown) and the set-up the plug-in proposes, the set-up the
// hosted processor is prepared with. A plug-in gives it in its metadata under MetadataName.
class IAudioInitConfig {
public:
    static constexpr const char *InterfaceID = "{A0BE585B-1E48-4115-926B-735420DD2024}";
    static constexpr const char *MetadataName = "AudioInitConfig";

    virtual AudioInitConfig GetConfig(const IProcessInfo *info, const AudioInitConfig &proposed) const = 0;
    virtual ~IAudioInitConfig() = default;
};

} // namespace Wexel::Audio::DSP
