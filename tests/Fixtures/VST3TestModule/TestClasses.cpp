/*
 * Holds the fixed data the test plug-ins are built from and the text helpers of the log. Each
 * description is built once, at its first use, and then shared; the two variants with hidden slots
 * are derived from the gain's own, so a change there reaches them as well. The order of the
 * parameters matters: plug-in values and states follow it.
 */
#include "Fixtures/VST3TestModule/TestClasses.h"

namespace VST3TestModule {

using Steinberg::Vst::ParameterInfo;

// The factory finds a class by comparing bytes, then picks what to make by the address of these
// objects, so each must stay a single definition.
const Steinberg::FUID GainProcessorClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
const Steinberg::FUID GainControllerClass(0x0D4B7E92, 0x51A84C6F, 0x8B2E1D03, 0x7F6A9C55);
const Steinberg::FUID SingleClass(0xB38E2A61, 0x7C054F9D, 0xA1D26B8E, 0x44F0E713);

const CPluginDescription &GainDescription() {
    // A stepped parameter's scale equals its step count: Mode has steps 0 to 3, so normalized 1.0
    // is plain 3. Gain's default 0.5 times 2.0 is plain 1, which is unity.
    static const CPluginDescription description{
        "processor",
        {
            {100, u"Gain", u"x", 0, 0.5, ParameterInfo::kCanAutomate, 2.0},
            {101, u"Mode", u"", 3, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList, 3.0},
            // Not automatable, between two automatable ones.
            {102, u"Program", u"", 3, 0.0, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, 3.0},
            {103, u"Bypass", u"", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 1.0},
            // Behind the last automatable parameter.
            {104, u"Level", u"dB", 0, 0.0, ParameterInfo::kIsReadOnly, 60.0},
        },
        1,
        {u"Init", u"Bright", u"Dark", u"Wide"},
    };
    return description;
}

const CPluginDescription &GainWithControllerSlotsDescription() {
    static const CPluginDescription description = [] {
        // Works on a copy, so the plain gain keeps its 5 parameters while this one gets 5 + 2080 =
        // 2085, the slots with ids 1000 to 3079.
        CPluginDescription slots = GainDescription();
        // One slot per MIDI controller of every channel, as synths offer them for their MIDI
        // mapping: automatable, and hidden.
        for (Steinberg::Vst::ParamID n = 0; n < ControllerSlotCount; ++n)
            slots.parameters.push_back(
                {1000 + n, u"MIDI CC", u"", 0, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsHidden, 1.0});
        return slots;
    }();
    return description;
}

const CPluginDescription &GainBehindControllerSlotsDescription() {
    static const CPluginDescription description = [] {
        const CPluginDescription &slots = GainWithControllerSlotsDescription();
        const auto gainCount = static_cast<long>(GainDescription().parameters.size());
        CPluginDescription front = slots;
        // Everything from index 5 on, the slots, goes first; the gain's own five follow. Ids stay
        // the same, only the indices move: Gain, id 100, goes from index 0 to 2080.
        front.parameters.assign(slots.parameters.begin() + gainCount, slots.parameters.end());
        front.parameters.insert(front.parameters.end(), slots.parameters.begin(), slots.parameters.begin() + gainCount);
        return front;
    }();
    return description;
}

const CPluginDescription &SingleDescription() {
    static const CPluginDescription description{
        "single",
        {
            // The program-change parameter comes first.
            {200, u"Program", u"", 4, 0.0, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList, 4.0},
            {201, u"Drive", u"%", 0, 0.25, ParameterInfo::kCanAutomate, 100.0},
            {202, u"Bypass", u"", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 1.0},
        },
        2,
        {u"One", u"Two", u"Three", u"Four", u"Five"},
    };
    return description;
}

} // namespace VST3TestModule

#include "Platform/VST3/AudioProcessor.h"
#include "Platform/VST3/Component.h"
#include "Platform/VST3/Messages.h"
#include "Platform/VST3/PlugView.h"
#include "Platform/VST3/Units.h"

namespace VST3TestModule {

const char *InterfaceName(const char *iid) {
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    static const struct {
        const InterfaceID &id;
        const char *name;
    } names[] = {
        {FUnknown::iid, "FUnknown"},
        {IPluginFactory::iid, "IPluginFactory"},
        {IPluginFactory2::iid, "IPluginFactory2"},
        {IPluginBase::iid, "IPluginBase"},
        {IComponent::iid, "IComponent"},
        {IAudioProcessor::iid, "IAudioProcessor"},
        {IEditController::iid, "IEditController"},
        {IEditController2::iid, "IEditController2"},
        {IConnectionPoint::iid, "IConnectionPoint"},
        {IUnitInfo::iid, "IUnitInfo"},
        {IMidiMapping::iid, "IMidiMapping"},
        {IPlugView::iid, "IPlugView"},
        {IPlugFrame::iid, "IPlugFrame"},
        {IComponentHandler::iid, "IComponentHandler"},
        {IComponentHandler2::iid, "IComponentHandler2"},
        {IUnitHandler::iid, "IUnitHandler"},
        {IHostApplication::iid, "IHostApplication"},
        {IMessage::iid, "IMessage"},
        {IAttributeList::iid, "IAttributeList"},
        {IBStream::iid, "IBStream"},
    };
    // The tests compare these names as part of the log, so renaming an entry changes the expected
    // lines.
    for (const auto &entry : names)
        if (entry.id.Equals(iid))
            return entry.name;
    return "unknown";
}

// Null gives an empty string. A character outside the 16-bit range is two units and becomes two
// '?'.
std::string Narrow(const char16_t *text) {
    std::string result;
    for (; text && *text; ++text)
        result += *text < 0x80 ? static_cast<char>(*text) : '?';
    return result;
}

void Widen(const std::string &text, char16_t *buffer) {
    size_t i = 0;
    // Stops at 127 characters to leave room for the terminator. The cast to unsigned char keeps a
    // byte such as 0xE9 at 0x00E9; a signed char would widen to 0xFFE9.
    for (; i < text.size() && i < 127; ++i)
        buffer[i] = static_cast<unsigned char>(text[i]);
    buffer[i] = 0;
}

} // namespace VST3TestModule
