/*
 * Turns a plug-in's component and controller states into preset bytes and back. Saving collects
 * each state through a memory stream, builds the whole file in a buffer and writes it with one
 * call. Loading works from the other end: the header leads to the chunk list, whose entries are
 * checked and kept, and only then are chunks looked up and read. ReadChunkList must succeed before
 * ReadChunk is of use, because it sets the stream size that ReadAt checks against.
 */
#include "Platform/VST3/PresetFile.h"

#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/MemoryStream.h"

#include <cstring>
#include <limits>

namespace Steinberg {
namespace Vst {

namespace {

constexpr int32 HeaderSize = 48;
constexpr int32 EntrySize = 20;
constexpr int32 FormatVersion = 1;

// Starts at the highest byte and shifts it up, so the bytes 30 01 give 0x01 << 8 | 0x30 = 304.
// Fewer than 8 bytes are zero-extended and never come out negative; 8 bytes with the top bit set
// do.
int64 ReadLittleEndian(const unsigned char *bytes, int count) {
    uint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return static_cast<int64>(value);
}

void AppendLittleEndian(std::vector<char> &bytes, uint64 value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A plug-in's state as bytes, with the plug-in's answer (kResultOk when the bytes are its state).
template <class Object> tresult GetStateBytes(Object *object, std::vector<char> &bytes) {
    IPtr<MemoryStream> state(new MemoryStream);
    const tresult result = object->getState(state.Get());
    // On failure the caller's bytes stay as they were.
    if (result == kResultOk)
        bytes.assign(state->GetData(), state->GetData() + state->GetSize());
    return result;
}

} // namespace

// Four bytes with no terminator: compare and copy them by length, not as C strings.
const char PresetFile::ComponentStateId[4] = {'C', 'o', 'm', 'p'};
const char PresetFile::ControllerStateId[4] = {'C', 'o', 'n', 't'};

// The size is compared with what is left, not added to the position, so huge values cannot
// overflow: with m_size 100, position 96 and size 8, 8 > 4 refuses. A short read or a seek that
// lands elsewhere also fails.
bool PresetFile::ReadAt(int64 position, void *buffer, int32 size) {
    if (position < 0 || size < 0 || position > m_size || size > m_size - position)
        return false;
    int64 reached = -1;
    int32 read = 0;
    return m_stream->seek(position, IBStream::kIBSeekSet, &reached) == kResultOk && reached == position &&
           m_stream->read(buffer, size, &read) == kResultOk && read == size;
}

// Entries accepted before a bad one stay in m_entries, so use the list only after a true result.
bool PresetFile::ReadChunkList() {
    m_entries.clear();
    if (!m_stream || m_stream->seek(0, IBStream::kIBSeekEnd, &m_size) != kResultOk)
        return false;
    unsigned char header[HeaderSize];
    if (!ReadAt(0, header, HeaderSize) || std::memcmp(header, "VST3", 4) != 0 ||
        ReadLittleEndian(header + 4, 4) != FormatVersion)
        return false;
    // One byte more than the 32 copied, zeroed, so that the text is terminated.
    char classText[33] = {};
    std::memcpy(classText, header + 8, 32);
    if (!m_classId.FromString(classText))
        return false;
    const int64 listOffset = ReadLittleEndian(header + 40, 8);
    unsigned char list[8];
    // A position inside the header is refused, and so is one that came out negative.
    if (listOffset < HeaderSize || !ReadAt(listOffset, list, 8) || std::memcmp(list, "List", 4) != 0)
        return false;
    // The read above guarantees at least 8 bytes from listOffset, so the room below is not
    // negative. With m_size 1048 and listOffset 1000, 40 bytes remain, which allows 2 entries.
    const int64 count = ReadLittleEndian(list + 4, 4);
    // The entries must fit in what follows the list's head.
    if (count < 0 || count > (m_size - listOffset - 8) / EntrySize)
        return false;
    for (int64 i = 0; i < count; ++i) {
        unsigned char bytes[EntrySize];
        if (!ReadAt(listOffset + 8 + i * EntrySize, bytes, EntrySize))
            return false;
        Entry entry;
        std::memcpy(entry.id, bytes, 4);
        entry.offset = ReadLittleEndian(bytes + 4, 8);
        entry.size = ReadLittleEndian(bytes + 12, 8);
        // Sizes are held to int32 because ReadAt and the stream's read take no more.
        if (entry.offset < 0 || entry.size < 0 || entry.offset > m_size || entry.size > m_size - entry.offset ||
            entry.size > std::numeric_limits<int32>::max())
            return false;
        m_entries.push_back(entry);
    }
    return true;
}

// With duplicate identifiers the first listed wins. The pointer goes into m_entries, so another
// ReadChunkList invalidates it.
const PresetFile::Entry *PresetFile::Find(const char id[4]) const {
    for (const Entry &entry : m_entries)
        if (std::memcmp(entry.id, id, 4) == 0)
            return &entry;
    return nullptr;
}

// The size is checked again because a caller can pass an Entry of its own; ReadAt checks the
// offset. On failure bytes may already have been resized.
bool PresetFile::ReadChunk(const Entry &entry, std::vector<char> &bytes) {
    if (entry.size < 0 || entry.size > std::numeric_limits<int32>::max())
        return false;
    bytes.resize(static_cast<size_t>(entry.size));
    return ReadAt(entry.offset, bytes.data(), static_cast<int32>(entry.size));
}

bool PresetFile::WritePreset(IBStream *stream, const FUID &classId, const std::vector<char> &componentState,
                             const std::vector<char> *controllerState) {
    if (!stream)
        return false;
    // The zero fill also supplies the three upper bytes of the version, of which only the lowest
    // is set below.
    std::vector<char> file(HeaderSize, 0);
    std::memcpy(file.data(), "VST3", 4);
    file[4] = FormatVersion;
    char classText[33];
    classId.ToString(classText);
    std::memcpy(file.data() + 8, classText, 32);
    std::vector<Entry> entries;
    // The offset is taken before the bytes are appended. With a component state of 100 bytes and a
    // controller state, the chunks start at 48 and 148.
    const auto addChunk = [&](const char id[4], const std::vector<char> &bytes) {
        Entry entry;
        std::memcpy(entry.id, id, 4);
        entry.offset = static_cast<int64>(file.size());
        entry.size = static_cast<int64>(bytes.size());
        entries.push_back(entry);
        file.insert(file.end(), bytes.begin(), bytes.end());
    };
    addChunk(ComponentStateId, componentState);
    if (controllerState)
        addChunk(ControllerStateId, *controllerState);
    // The list's position is known only once the chunks are in, so the header's last 8 bytes are
    // filled in here.
    const uint64 listOffset = file.size();
    for (int i = 0; i < 8; ++i)
        file[40 + i] = static_cast<char>(listOffset >> (8 * i) & 0xFF);
    file.insert(file.end(), {'L', 'i', 's', 't'});
    AppendLittleEndian(file, entries.size(), 4);
    for (const Entry &entry : entries) {
        file.insert(file.end(), entry.id, entry.id + 4);
        AppendLittleEndian(file, static_cast<uint64>(entry.offset), 8);
        AppendLittleEndian(file, static_cast<uint64>(entry.size), 8);
    }
    // The stream's write takes an int32 length, so a larger file is refused before anything is
    // written.
    if (file.size() > static_cast<size_t>(std::numeric_limits<int32>::max()))
        return false;
    int32 written = 0;
    return stream->write(file.data(), static_cast<int32>(file.size()), &written) == kResultOk &&
           written == static_cast<int32>(file.size());
}

bool PresetFile::SavePreset(IBStream *stream, const FUID &classId, IComponent *component, IEditController *controller) {
    std::vector<char> componentState;
    if (!component || GetStateBytes(component, componentState) != kResultOk)
        return false;
    // A controller that keeps no state of its own (it takes it from the component's) answers
    // kNotImplemented: its preset has no controller chunk.
    std::vector<char> controllerState;
    // No controller counts as one without a state of its own.
    const tresult controllerResult = controller ? GetStateBytes(controller, controllerState) : kNotImplemented;
    if (controllerResult != kResultOk && controllerResult != kNotImplemented)
        return false;
    return WritePreset(stream, classId, componentState, controllerResult == kResultOk ? &controllerState : nullptr);
}

bool PresetFile::ReadPreset(IBStream *stream, const FUID &classId, std::vector<char> &componentState,
                            std::vector<char> &controllerState) {
    PresetFile file(stream);
    if (!file.ReadChunkList() || file.GetClassId() != classId)
        return false;
    const Entry *componentEntry = file.Find(ComponentStateId);
    if (!componentEntry || !file.ReadChunk(*componentEntry, componentState))
        return false;
    // The component's chunk is required, the controller's optional. On a false result here
    // componentState has already been replaced.
    const Entry *controllerEntry = file.Find(ControllerStateId);
    controllerState.clear();
    return !controllerEntry || file.ReadChunk(*controllerEntry, controllerState);
}

// More lenient than SavePreset: any failure of the controller, not just kNotImplemented, yields an
// empty state.
bool PresetFile::GetStates(IComponent *component, IEditController *controller, std::vector<char> &componentState,
                           std::vector<char> &controllerState) {
    controllerState.clear();
    if (controller && GetStateBytes(controller, controllerState) != kResultOk)
        controllerState.clear();
    return component && GetStateBytes(component, componentState) == kResultOk;
}

bool PresetFile::SetStates(IComponent *component, IEditController *controller, const std::vector<char> &componentState,
                           const std::vector<char> &controllerState) {
    IPtr<MemoryStream> state(new MemoryStream(componentState.data(), static_cast<int64>(componentState.size())));
    if (!component || component->setState(state.Get()) != kResultOk)
        return false;
    if (!controller)
        return true;
    // The component has moved the stream's position, so it is rewound for the controller to read
    // the same bytes from the start. The controller's answer is ignored; its own state follows
    // afterwards.
    if (state->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk)
        controller->setComponentState(state.Get());
    // An empty controller state is none; a controller that keeps none of its own answers
    // kNotImplemented, which refuses nothing.
    if (controllerState.empty())
        return true;
    IPtr<MemoryStream> ownState(new MemoryStream(controllerState.data(), static_cast<int64>(controllerState.size())));
    const tresult result = controller->setState(ownState.Get());
    return result == kResultOk || result == kNotImplemented;
}

} // namespace Vst
} // namespace Steinberg
