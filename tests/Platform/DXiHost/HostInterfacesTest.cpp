/*
 * Pins the binary contract of the COM interfaces and records shared with a DirectX plug-in host.
 * Separately compiled code finds an interface by its identifier, a method by its position in the
 * virtual table and a field by its byte offset, so a change to one of these can compile cleanly
 * and still break calls at run time. The tests compare the declarations with literal values: first
 * the identifiers, then the slots of methods, then the slot count of each interface, and last the
 * layout of the records. Table rows carry a name or text so that a failure tells which declaration
 * moved.
 */
#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DXiHost/MfxSoftSynth.h"
#include "Platform/DXiHost/MfxTime.h"
#include "Platform/DXiHost/SampleFlag.h"
#include "Platform/DXiHost/StaticFilterPreset.h"

#include "Support/VirtualSlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace HostInterfacesTest {

using WexelTest::SlotCountOf;
using WexelTest::SlotOf;

namespace {

std::string Text(REFIID id) {
    // The text form of a GUID takes 38 characters with its braces, plus the terminating zero, so
    // 40 is enough.
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    // Narrowing character by character loses nothing here, as the text consists of hexadecimal
    // digits, hyphens and braces.
    return std::string(text, text + wcslen(text));
}

} // namespace

TEST(HostInterfacesTest, IdentifiersAreTheHostsOwn) {
    // An interface carries its identifier twice: as an IID_ constant and as the uuid attached to
    // the type, which __uuidof reads. The two are declared separately and could drift apart.
    // GUID_TIME_REFERENCE names a time format and not an interface, so its row lists the constant
    // twice and the text is its real check.
    const struct {
        const IID &id;
        const IID &uuidOf;
        const char *text;
    } cases[] = {
        {IID_IMfxSoftSynth, __uuidof(IMfxSoftSynth), "{5BBDF239-3046-4DAA-8ADD-3B9373545B74}"},
        {IID_IMfxInputPort, __uuidof(IMfxInputPort), "{49C2EE08-7DCA-4DF3-9A41-35CFDB44F12E}"},
        {IID_IMfxEventSink, __uuidof(IMfxEventSink), "{FA1B1A27-8B1E-4C4C-9EAE-F8C60E05381D}"},
        {IID_IMfxTempoMap, __uuidof(IMfxTempoMap), "{FF76F7C3-F166-11D1-A8E0-0000A0090DAF}"},
        {IID_IMfxMeterMap, __uuidof(IMfxMeterMap), "{FF76F7C4-F166-11D1-A8E0-0000A0090DAF}"},
        {IID_IMfxTimeConverter, __uuidof(IMfxTimeConverter), "{FF94ABA0-4DF9-4120-947D-5E303E49B81F}"},
        {IID_IMfxInstrument, __uuidof(IMfxInstrument), "{2AC171DF-81E3-496C-BA7A-92EF10B417D9}"},
        {IID_IMfxNameList, __uuidof(IMfxNameList), "{857F3281-02A9-11D2-A8E0-0000A0090B97}"},
        {IID_IMfxNameList2, __uuidof(IMfxNameList2), "{BADA6CF9-77A5-4F48-B6FA-66154E4B163B}"},
        {IID_IStaticFilterPreset, __uuidof(IStaticFilterPreset), "{36A22460-0CC9-11D0-8574-00A0C9053912}"},
        {IID_IDXCustomData, __uuidof(IDXCustomData), "{211042CE-9592-4B18-A3CA-1D7E1C723620}"},
        {IID_IHostSampleFlag, __uuidof(IHostSampleFlag), "{447DA113-4AC8-4833-849A-2BA285E1E52B}"},
        {IID_IMediaParams, __uuidof(IMediaParams), "{6D6CBB61-A223-44AA-842F-A2F06750BE6E}"},
        {IID_IMediaParamInfo, __uuidof(IMediaParamInfo), "{6D6CBB60-A223-44AA-842F-A2F06750BE6D}"},
        {IID_IMediaParamsUICallback, __uuidof(IMediaParamsUICallback), "{B8E0480A-E08D-4A5D-9228-248017032368}"},
        {IID_IMediaParamsSetUICallback, __uuidof(IMediaParamsSetUICallback), "{F5011136-C416-48B9-8C35-E7C5F9AA6FDF}"},
        {GUID_TIME_REFERENCE, GUID_TIME_REFERENCE, "{93AD712B-DAA0-4FFE-BC81-B0CE500FCDD9}"},
    };
    for (const auto &c : cases) {
        // The text is compared with the constant, and the constant with the attached uuid, so
        // passing both ties all three together. Letters in the expected text must be upper case,
        // as StringFromGUID2 writes them.
        EXPECT_EQ(c.text, Text(c.id));
        EXPECT_TRUE(IsEqualGUID(c.id, c.uuidOf)) << c.text;
    }
}

TEST(HostInterfacesTest, OperationsSitInTheHostsSlots) {
    // Slots count from 0, and 0 to 2 belong to QueryInterface, AddRef and Release of IUnknown, so
    // the first method an interface adds sits in slot 3. IMfxNameList2 goes on at 6, after the six
    // slots of IMfxNameList. Some slots have no row, such as 4 of IMfxSoftSynth, but the last slot
    // of each interface has one. Moving, inserting or removing a virtual method shifts those
    // behind it.
    const struct {
        int slot;
        int expected;
        const char *name;
    } cases[] = {
        {SlotOf(&IMfxSoftSynth::Connect), 3, "IMfxSoftSynth::Connect"},
        {SlotOf(&IMfxSoftSynth::OnStart), 5, "IMfxSoftSynth::OnStart"},
        {SlotOf(&IMfxSoftSynth::OnEvents), 8, "IMfxSoftSynth::OnEvents"},
        {SlotOf(&IMfxSoftSynth::OnInput), 9, "IMfxSoftSynth::OnInput"},
        {SlotOf(&IMfxSoftSynth::GetArray), 10, "IMfxSoftSynth::GetArray"},
        {SlotOf(&IMfxSoftSynth::GetPatchNames), 13, "IMfxSoftSynth::GetPatchNames"},
        {SlotOf(&IMfxSoftSynth::GetNRPNNames), 17, "IMfxSoftSynth::GetNRPNNames"},
        {SlotOf(&IMfxInputPort::SetOutputPort), 3, "IMfxInputPort::SetOutputPort"},
        {SlotOf(&IMfxInputPort::GetOutputPort), 4, "IMfxInputPort::GetOutputPort"},
        {SlotOf(&IMfxEventSink::OnEvent), 3, "IMfxEventSink::OnEvent"},
        {SlotOf(&IMfxEventQueue::GetCount), 4, "IMfxEventQueue::GetCount"},
        {SlotOf(&IMfxEventQueue::GetAt), 5, "IMfxEventQueue::GetAt"},
        {SlotOf(&IMfxDataQueue::Add), 3, "IMfxDataQueue::Add"},
        {SlotOf(&IMfxDataQueue::GetCount), 4, "IMfxDataQueue::GetCount"},
        {SlotOf(&IMfxDataQueue::GetAt), 5, "IMfxDataQueue::GetAt"},
        {SlotOf(&IMfxTempoMap::TicksToMsecs), 3, "IMfxTempoMap::TicksToMsecs"},
        {SlotOf(&IMfxTempoMap::MsecsToTicks), 4, "IMfxTempoMap::MsecsToTicks"},
        {SlotOf(&IMfxTempoMap::GetTempoIntervalIndex), 6, "IMfxTempoMap::GetTempoIntervalIndex"},
        {SlotOf(&IMfxTempoMap::GetTempoIntervalCount), 7, "IMfxTempoMap::GetTempoIntervalCount"},
        {SlotOf(&IMfxTempoMap::GetTempoInterval), 8, "IMfxTempoMap::GetTempoInterval"},
        {SlotOf(&IMfxMeterMap::TicksToMeasureBeatTick), 3, "IMfxMeterMap::TicksToMeasureBeatTick"},
        {SlotOf(&IMfxMeterMap::GetMeterIntervalIndex), 5, "IMfxMeterMap::GetMeterIntervalIndex"},
        {SlotOf(&IMfxMeterMap::GetMeterIntervalCount), 6, "IMfxMeterMap::GetMeterIntervalCount"},
        {SlotOf(&IMfxMeterMap::GetMeterInterval), 7, "IMfxMeterMap::GetMeterInterval"},
        {SlotOf(&IMfxTimeConverter::ConvertTime), 3, "IMfxTimeConverter::ConvertTime"},
        {SlotOf(&IMfxInstrument::GetName), 3, "IMfxInstrument::GetName"},
        {SlotOf(&IMfxInstrument::GetArray), 4, "IMfxInstrument::GetArray"},
        {SlotOf(&IMfxInstrument::GetPatchNames), 7, "IMfxInstrument::GetPatchNames"},
        {SlotOf(&IMfxInstrument::GetNoteNames), 8, "IMfxInstrument::GetNoteNames"},
        {SlotOf(&IMfxInstrument::GetNRPNNames), 11, "IMfxInstrument::GetNRPNNames"},
        {SlotOf(&IMfxNameList::GetTitle), 3, "IMfxNameList::GetTitle"},
        {SlotOf(&IMfxNameList::GetNameAt), 5, "IMfxNameList::GetNameAt"},
        {SlotOf(&IMfxNameList2::GetNamedCount), 6, "IMfxNameList2::GetNamedCount"},
        {SlotOf(&IMfxNameList2::GetNextName), 8, "IMfxNameList2::GetNextName"},
        {SlotOf(&IMfxNameList2::FindName), 9, "IMfxNameList2::FindName"},
        {SlotOf(&IStaticFilterPreset::GetPresetCount), 3, "IStaticFilterPreset::GetPresetCount"},
        {SlotOf(&IStaticFilterPreset::SetPreset), 5, "IStaticFilterPreset::SetPreset"},
        {SlotOf(&IDXCustomData::GetGUIConnections), 3, "IDXCustomData::GetGUIConnections"},
        {SlotOf(&IDXCustomData::GetPluginGUI), 4, "IDXCustomData::GetPluginGUI"},
        {SlotOf(&IHostSampleFlag::GetFlag), 3, "IHostSampleFlag::GetFlag"},
        {SlotOf(&IHostSampleFlag::SetFlag), 4, "IHostSampleFlag::SetFlag"},
        {SlotOf(&IMediaParams::GetParam), 3, "IMediaParams::GetParam"},
        {SlotOf(&IMediaParams::SetParam), 4, "IMediaParams::SetParam"},
        {SlotOf(&IMediaParams::AddEnvelope), 5, "IMediaParams::AddEnvelope"},
        {SlotOf(&IMediaParams::FlushEnvelope), 6, "IMediaParams::FlushEnvelope"},
        {SlotOf(&IMediaParams::SetTimeFormat), 7, "IMediaParams::SetTimeFormat"},
        {SlotOf(&IMediaParamInfo::GetParamCount), 3, "IMediaParamInfo::GetParamCount"},
        {SlotOf(&IMediaParamInfo::GetParamInfo), 4, "IMediaParamInfo::GetParamInfo"},
        {SlotOf(&IMediaParamInfo::GetParamText), 5, "IMediaParamInfo::GetParamText"},
        {SlotOf(&IMediaParamInfo::GetNumTimeFormats), 6, "IMediaParamInfo::GetNumTimeFormats"},
        {SlotOf(&IMediaParamInfo::GetSupportedTimeFormat), 7, "IMediaParamInfo::GetSupportedTimeFormat"},
        {SlotOf(&IMediaParamInfo::GetCurrentTimeFormat), 8, "IMediaParamInfo::GetCurrentTimeFormat"},
        {SlotOf(&IMediaParamsSetUICallback::SetUICallback), 3, "IMediaParamsSetUICallback::SetUICallback"},
        {SlotOf(&IMediaParamsUICallback::ParamsBeginCapture), 3, "IMediaParamsUICallback::ParamsBeginCapture"},
        {SlotOf(&IMediaParamsUICallback::ParamsChanged), 4, "IMediaParamsUICallback::ParamsChanged"},
        {SlotOf(&IMediaParamsUICallback::ParamsEndCapture), 5, "IMediaParamsUICallback::ParamsEndCapture"},
    };
    // The checks do not stop at the first mismatch, so one inserted method shows up as a run of
    // failures from its slot onwards.
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, c.slot) << c.name;
    }
}

// The slot table alone would not notice a virtual method, or a virtual destructor, added after the
// last one. The counts include the three IUnknown slots, so each is one more than the highest slot
// in that table: IMfxSoftSynth ends with slot 17 and has 18.
TEST(HostInterfacesTest, InterfacesHaveExactlyTheirSlots) {
    EXPECT_EQ(18, SlotCountOf<IMfxSoftSynth>());
    EXPECT_EQ(5, SlotCountOf<IMfxInputPort>());
    EXPECT_EQ(4, SlotCountOf<IMfxEventSink>());
    EXPECT_EQ(6, SlotCountOf<IMfxEventQueue>());
    EXPECT_EQ(6, SlotCountOf<IMfxDataQueue>());
    EXPECT_EQ(9, SlotCountOf<IMfxTempoMap>());
    EXPECT_EQ(8, SlotCountOf<IMfxMeterMap>());
    EXPECT_EQ(4, SlotCountOf<IMfxTimeConverter>());
    EXPECT_EQ(12, SlotCountOf<IMfxInstrument>());
    EXPECT_EQ(6, SlotCountOf<IMfxNameList>());
    // Six slots shared with IMfxNameList and four of its own, 6 to 9.
    EXPECT_EQ(10, SlotCountOf<IMfxNameList2>());
    EXPECT_EQ(6, SlotCountOf<IStaticFilterPreset>());
    EXPECT_EQ(5, SlotCountOf<IDXCustomData>());
    EXPECT_EQ(5, SlotCountOf<IHostSampleFlag>());
    EXPECT_EQ(8, SlotCountOf<IMediaParams>());
    EXPECT_EQ(9, SlotCountOf<IMediaParamInfo>());
    EXPECT_EQ(4, SlotCountOf<IMediaParamsSetUICallback>());
    EXPECT_EQ(6, SlotCountOf<IMediaParamsUICallback>());
}

TEST(HostInterfacesTest, RecordsHaveTheHostsLayout) {
    // Offsets are checked and not just sizes, since two fields could change places without
    // altering the size of the record.
    EXPECT_EQ(4u, offsetof(MfxEvent, port));
    EXPECT_EQ(5u, offsetof(MfxEvent, channel));
    EXPECT_EQ(6u, offsetof(MfxEvent, type));
    // The data of the different event kinds share the same bytes: the aftertouch value at 11 and
    // the bank at 12 both fall between the note's key at 10 and its duration at 13. The type field
    // therefore has to be consulted before one of them is read.
    EXPECT_EQ(10u, offsetof(MfxEvent, note.key));
    EXPECT_EQ(13u, offsetof(MfxEvent, note.duration));
    EXPECT_EQ(11u, offsetof(MfxEvent, channelAftertouch.value));
    EXPECT_EQ(12u, offsetof(MfxEvent, programChange.bank));
    EXPECT_EQ(8u, sizeof(MfxData));
    // In MfxTime the beat and the smpte value both start at byte 12, so the two time forms overlay
    // each other and a record holds one of them at a time.
    EXPECT_EQ(12u, offsetof(MfxTime, measureBeatTick.beat));
    EXPECT_EQ(14u, offsetof(MfxTime, measureBeatTick.tick));
    EXPECT_EQ(12u, offsetof(MfxTime, smpte.value));
    // For these two records the total size is pinned. It also sets the step between neighbours
    // when they are passed as an array, so a wrong size would misplace the elements after the
    // first.
    EXPECT_EQ(148u, sizeof(MP_PARAMINFO));
    EXPECT_EQ(32u, sizeof(MP_ENVELOPE_SEGMENT));
}

} // namespace HostInterfacesTest
