#pragma once

#include "Platform/VST3/FUID.h"
#include "Platform/VST3/Stream.h"

#include <vector>

namespace Steinberg {
namespace Vst {

class IComponent;
class IEditController;

// A ".vstpreset" file: a 48-byte header ("VST3", format version 1, the processor's class
// identifier as 32 hexadecimal characters, the position of the chunk list), the chunks back to
// back, and the chunk list ("List", a count, then per chunk its four-character identifier, its
// position and its size; little-endian). Files come from anywhere: every position and size is
// checked against the stream before anything is read.
class PresetFile {
public:
    struct Entry {
        char id[4];
        int64 offset;
        int64 size;
    };

    // The chunk identifiers: the component's state, the controller's state.
    static const char ComponentStateId[4];
    static const char ControllerStateId[4];

    explicit PresetFile(IBStream *stream) : m_stream(stream) {}

    // Reads the header and the chunk list; false for anything that is not a well-formed preset.
    bool ReadChunkList();
    const FUID &GetClassId() const { return m_classId; }
    const std::vector<Entry> &GetEntries() const { return m_entries; }
    // The listed chunk with that identifier, or null.
    const Entry *Find(const char id[4]) const;
    // The chunk's bytes; false when they cannot be read in full.
    bool ReadChunk(const Entry &entry, std::vector<char> &bytes);

    // Writes a whole preset: the component's state and, when given, the controller's.
    static bool WritePreset(IBStream *stream, const FUID &classId, const std::vector<char> &componentState,
                            const std::vector<char> *controllerState);

    // Saves the plug-in's states as a preset of the class; false when a state cannot be had or
    // written. A controller that keeps no state of its own (kNotImplemented) adds no chunk.
    static bool SavePreset(IBStream *stream, const FUID &classId, IComponent *component, IEditController *controller);
    // The states a preset of the class holds: the component's, and the controller's (empty when
    // the file has none). False for another class or a malformed file.
    static bool ReadPreset(IBStream *stream, const FUID &classId, std::vector<char> &componentState,
                           std::vector<char> &controllerState);
    // The plug-in's states as SetStates takes them: false when the component gives none; the
    // controller's is empty when it gives none.
    static bool GetStates(IComponent *component, IEditController *controller, std::vector<char> &componentState,
                          std::vector<char> &controllerState);
    // The component's state goes to the component and to the controller as the component's state,
    // the controller's (when not empty) to the controller. False when the plug-in refuses a state;
    // a controller that keeps no state of its own (kNotImplemented) refuses nothing.
    static bool SetStates(IComponent *component, IEditController *controller, const std::vector<char> &componentState,
                          const std::vector<char> &controllerState);

private:
    bool ReadAt(int64 position, void *buffer, int32 size);

    IBStream *m_stream;
    int64 m_size = 0;
    FUID m_classId;
    std::vector<Entry> m_entries;
};

} // namespace Vst
} // namespace Steinberg
