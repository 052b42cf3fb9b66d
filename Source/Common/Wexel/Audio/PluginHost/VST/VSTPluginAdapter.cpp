/*
 * Hosts one VST 2 effect through its dispatcher: construction opens it and collects its
 * description, teardown closes it and frees its module. State is written as keyed values, with one
 * bank chunk or one double per parameter depending on the effect's ProgramChunks flag. It is
 * restored in a fixed order: bypass, identity check, chunk, program, then parameters. The calls
 * that fetch or set chunk, program and parameters run inside guards, so a throwing plug-in turns
 * into a false result.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"
#include "Wexel/Audio/PluginHost/PluginModule.h"
#include "Wexel/Audio/PluginHost/VST/VSTChunk.h"
#include "Wexel/Audio/PluginHost/VST/VSTHostCallback.h"
#include "Wexel/Audio/PluginHost/VST/VSTPresetFile.h"
#include "Wexel/Core/Serialization/DataStream.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace Wexel::Audio::VSTHost {

namespace {

// The plug-in's category as a framework product category.
int CategoryOf(VST2::IntPtr category) {
    switch (category) {
    case VST2::PlugCategory::Unknown:
        return 13;
    case VST2::PlugCategory::Effect:
        return 2;
    case VST2::PlugCategory::Synth:
        return 10;
    case VST2::PlugCategory::Analysis:
        return 0;
    case VST2::PlugCategory::Mastering:
        return 1;
    case VST2::PlugCategory::RoomFx:
        return 7;
    case VST2::PlugCategory::Generator:
        return 11;
    default:
        return 14;
    }
}

// Saving and restoring both build their keys here, so parameter 7 is "p7" on both sides;
// CVSTStateData spells the same format itself and has to change with it. The longest result,
// "p-2147483648", needs 13 bytes with its terminator.
void ParamKey(char (&key)[24], int index) {
    std::snprintf(key, sizeof(key), "p%d", index);
}

} // namespace

// Null for a null record, and also once the destructor has zeroed the field.
CVSTPluginAdapter *CVSTPluginAdapter::FromEffect(VST2::Effect *effect) {
    return effect ? reinterpret_cast<CVSTPluginAdapter *>(effect->hostReserved1) : nullptr;
}

VST2::IntPtr CVSTPluginAdapter::Dispatch(int32_t opcode, int32_t index, VST2::IntPtr value, void *ptr,
                                         float opt) const {
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

CVSTPluginAdapter::CVSTPluginAdapter(VST2::Effect *effect, HINSTANCE__ *module, const char *fallbackName)
    : m_module(module), m_effect(effect) {
    // Set before Open, because a plug-in may call the host back while it opens and FromEffect
    // finds the adapter only through this field. During such a call IsOpen is still false and the
    // processor does not exist yet.
    m_effect->hostReserved1 = reinterpret_cast<VST2::IntPtr>(this);
    m_effect->hostReserved2 = 0;
    Dispatch(VST2::EffectOpcode::Open);
    m_processor = std::make_unique<CVSTAudioProcessor>(m_effect, HostCallback);
    // An empty list, so that GetPresets has an object to return while the plug-in answers the
    // questions below; the real list replaces it at the end.
    m_presets = std::make_unique<CVSTPresets>(m_effect, 0);
    m_presetFile = std::make_unique<CVSTPresetFile>(m_effect);
    m_open.store(true);

    char text[256];
    // The buffer is emptied before each question, so a plug-in that does not answer leaves an
    // empty text rather than the previous answer, and terminated after it in case the plug-in
    // filled all 256 bytes.
    text[0] = 0;
    Dispatch(VST2::EffectOpcode::GetEffectName, 0, 0, text);
    text[255] = 0;
    m_productInfo.SetName(text[0] ? text : fallbackName);
    text[0] = 0;
    Dispatch(VST2::EffectOpcode::GetVendorString, 0, 0, text);
    text[255] = 0;
    m_productInfo.SetVendor(text);
    m_productInfo.SetCopyright(text);
    text[0] = 0;
    Dispatch(VST2::EffectOpcode::GetProductString, 0, 0, text);
    text[255] = 0;
    m_productInfo.SetComment(text);
    int category = CategoryOf(Dispatch(VST2::EffectOpcode::GetPlugCategory));
    // The flag outranks the answered category: a synth that reports Effect gets 2 from CategoryOf
    // but ends up as 10.
    if (m_effect->flags & VST2::EffectFlags::IsSynth)
        category = 10;
    m_productInfo.SetCategory(category);
    if (m_effect->flags & VST2::EffectFlags::HasEditor)
        m_editor = std::make_unique<CVSTEditorAdapter>(m_effect);
    // The list keeps the size it gets here. If numPrograms shrinks later, presets beyond it
    // remain, which is why CVSTPreset::Apply compares its index with the current count.
    m_presets = std::make_unique<CVSTPresets>(m_effect, m_effect->numPrograms);
}

CVSTPluginAdapter::~CVSTPluginAdapter() {
    // Cleared first, so that a host callback arriving during the teardown gets null from
    // FromEffect.
    m_effect->hostReserved1 = 0;
    m_open.store(false);
    m_editor.reset();
    // Close runs code inside the module, so the module can be freed only after it returns. The
    // guard keeps a plug-in's exception from leaving the destructor, and the module is freed
    // either way.
    PluginHost::GuardPluginCall([this] { Dispatch(VST2::EffectOpcode::Close); });
    PluginHost::FreePluginModule(m_module);
}

System::IFileLoader *CVSTPluginAdapter::GetPresetFileLoader() {
    return m_presetFile.get();
}
System::IFileSaver *CVSTPluginAdapter::GetPresetFileSaver() {
    return m_presetFile.get();
}

bool CVSTPluginAdapter::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool written = stream.WriteInt("version", 2);
    // The write stands before "&& written" so that it still happens after an earlier failure; the
    // result only remembers that something failed.
    written = stream.WriteBool("bypassed", m_processor->IsBypassed()) && written;
    written = stream.WriteInt("uniqueID", m_effect->uniqueID) && written;
    // A plug-in that throws while it answers gives no state.
    const bool chunks = (m_effect->flags & VST2::EffectFlags::ProgramChunks) != 0;
    CVSTHostParamsAdapter &params = m_processor->GetParamsAdapter();
    CVSTChunk chunk;
    // Stays empty for a chunk plug-in, which turns both loops over it into no-ops. The values are
    // collected before the first one is written, so a throw halfway leaves no partial run of
    // parameter keys.
    std::vector<double> values(chunks ? 0 : static_cast<std::size_t>(params.GetCount()));
    if (!PluginHost::GuardPluginCall([&] {
            if (chunks)
                chunk = GetVSTChunk(m_effect, false);
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = params.GetAt(static_cast<int>(i)).GetValue();
        }))
        return false;
    // A chunk the plug-in answers with an impossible size or unreadable memory is not written.
    if (chunks)
        written = !chunk.fault && stream.WriteBinary("chunk", chunk.data, chunk.size) && written;
    for (std::size_t i = 0; i < values.size(); ++i) {
        char key[24];
        ParamKey(key, static_cast<int>(i));
        written = stream.WriteDouble(key, values[i]) && written;
    }
    VST2::IntPtr program = 0;
    char name[256] = {};
    if (!PluginHost::GuardPluginCall([&] {
            program = Dispatch(VST2::EffectOpcode::GetProgram);
            Dispatch(VST2::EffectOpcode::GetProgramName, 0, 0, name);
        }))
        return false;
    written = stream.WriteInt("programNumber", static_cast<int32_t>(program)) && written;
    name[255] = 0;
    return stream.WriteString("programName", name) && written;
}

bool CVSTPluginAdapter::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    ForgetRestoreFailure();
    const bool differential = stream.IsDifferential();
    // A full stream without a version counts as version 1, while a differential one keeps the
    // version already held.
    if (!stream.ReadInt("version", &m_stateVersion) && !differential)
        m_stateVersion = 1;
    bool bypassed = m_processor->IsBypassed();
    const bool hasBypass = stream.ReadBool("bypassed", &bypassed);
    if (hasBypass && !GuardRestoreCall("set bypass", [&] { m_processor->SetBypass(bypassed); }))
        return false;
    int32_t uniqueId = 0;
    const bool hasId = stream.ReadInt("uniqueID", &uniqueId);
    // Chunk and parameters mean something only to the plug-in that wrote them. A stream without an
    // identifier is not refused, but a full one then counts as incomplete.
    if (hasId && uniqueId != m_effect->uniqueID)
        return false;
    bool complete = hasBypass && hasId;
    const bool chunks = (m_effect->flags & VST2::EffectFlags::ProgramChunks) != 0;
    if (chunks) {
        void *data = nullptr;
        std::size_t size = 0;
        const bool hasChunk = stream.ReadBinary("chunk", &data, &size);
        // The stream hands over an array the caller must free; the pointer does so on every way
        // out, including the early return.
        const std::unique_ptr<char[]> chunk(static_cast<char *>(data));
        // The index selects the kind of chunk: 1 for a single program, as version 1 states hold,
        // and 0 for the whole bank. An empty or oversized chunk is skipped without failing the
        // read, since completeness asks only whether the key was there.
        if (hasChunk && chunk && size > 0 && size <= INT32_MAX && !GuardRestoreCall("set chunk", [&] {
                Dispatch(VST2::EffectOpcode::SetChunk, m_stateVersion < 2 ? 1 : 0, static_cast<VST2::IntPtr>(size),
                         chunk.get());
            }))
            return false;
        complete = hasChunk && complete;
    }
    if (m_stateVersion > 1) {
        int32_t program = 0;
        // The program is selected before the name is set, because SetProgramName renames the
        // current program.
        if (stream.ReadInt("programNumber", &program) &&
            !GuardRestoreCall("set program", [&] { Dispatch(VST2::EffectOpcode::SetProgram, 0, program); }))
            return false;
        char *text = nullptr;
        const bool hasName = stream.ReadString("programName", &text);
        const std::unique_ptr<char[]> name(text);
        if (hasName && name && !GuardRestoreCall("set program name", [&] {
                Dispatch(VST2::EffectOpcode::SetProgramName, 0, 0, name.get());
            }))
            return false;
    }
    // Parameters follow the program change, since selecting a program brings in its own values and
    // would overwrite them.
    if (!chunks) {
        CVSTHostParamsAdapter &params = m_processor->GetParamsAdapter();
        for (int i = 0; i < params.GetCount(); ++i) {
            char key[24];
            ParamKey(key, i);
            double value = 0.0;
            // The plug-in's present count drives the loop: with p0 to p9 stored and 12 parameters,
            // p10 and p11 keep their values and a full read reports false.
            if (!stream.ReadDouble(key, &value))
                complete = false;
            else if (!GuardRestoreCall("set parameter", [&] { params.GetAt(i).SetValue(value); }))
                return false;
        }
    }
    return complete || differential;
}

} // namespace Wexel::Audio::VSTHost
