/*
 * Declares one object that inherits the component, processor, controller, connection, unit and
 * MIDI mapping interfaces of VST3 at once, with its role stored in a field. A host usually calls
 * initialize, sets up buses and processing, turns on setActive and then setProcessing, sends
 * blocks to process, and undoes these steps in reverse down to terminate. In a split plug-in the
 * processor and the controller are separate instances, each with its own m_values, so values have
 * to cross through the host's state and parameter calls or the connected peer. The combined object
 * has one set for both sides.
 */
#pragma once

#include "Fixtures/VST3TestModule/TestClasses.h"
#include "Platform/VST3/AudioProcessor.h"
#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/Messages.h"
#include "Platform/VST3/Units.h"
#include "Platform/VST3/UnknownImpl.h"

#include <string>
#include <vector>

namespace VST3TestModule {

class CTestView;

// The test plug-ins' objects. One class plays three roles: the processor component of "Wexel Test
// Gain", its controller, or the single object of "Wexel Test Single" that is both; each answers
// only its role's interfaces and logs every call under its role's name.
class CTestPlugin : public Steinberg::TUnknownImpl<Steinberg::Vst::IComponent, Steinberg::Vst::IAudioProcessor,
                                                   Steinberg::Vst::IEditController, Steinberg::Vst::IEditController2,
                                                   Steinberg::Vst::IConnectionPoint, Steinberg::Vst::IUnitInfo,
                                                   Steinberg::Vst::IMidiMapping> {
public:
    enum class ERole { Processor, Controller, Single };

    CTestPlugin(ERole role, const CPluginDescription &description);

    // The controller that a test drives through the module's exports: the last one initialised.
    static CTestPlugin *GetCurrentController();
    Steinberg::tresult CallHandler(const char *call, Steinberg::Vst::ParamID id, double value);

    // C++ inheritance gives each instance every interface, so the role has to be checked here. By
    // the COM rules a successful query adds a reference for the caller to release, and asking for
    // FUnknown must give the same pointer each time.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void **obj) override;

    // IPluginBase, for the component and the controller alike.
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown *context) override;
    // IPluginBase is inherited twice, through IComponent and IEditController, and this one
    // override serves both, as initialize does. References to host objects have to be given up by
    // the end of this call.
    Steinberg::tresult PLUGIN_API terminate() override;

    // IComponent
    Steinberg::tresult PLUGIN_API getControllerClassId(Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                             Steinberg::int32 index, Steinberg::Vst::BusInfo &bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo &inInfo,
                                                 Steinberg::Vst::RoutingInfo &outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) override;
    // The component's state, and for the single object its controller's state too.
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream *state) override;
    // IComponent and IEditController declare the same setState and getState signatures, so one
    // override answers both and cannot tell which interface was used. In a split plug-in the host
    // passes the component's stream on to the controller's setComponentState, so both sides must
    // agree on the layout.
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream *state) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement *inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement *outputs,
                                                     Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                    Steinberg::Vst::SpeakerArrangement &arr) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
    // Must equal the delay that process adds, since the host lines up other tracks by this number:
    // if 64 were reported, a sample entering at 0 should leave at 64.
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup &setup) override;
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    // Runs on the audio thread, so it must not block. Hosts may send a block of zero samples just
    // to deliver parameter changes.
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData &data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // IEditController
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream *state) override;
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    // paramIndex is a position from 0 to the parameter count less one; the other parameter calls
    // take the ParamID found in info, which need not be the same number.
    Steinberg::tresult PLUGIN_API getParameterInfo(Steinberg::int32 paramIndex,
                                                   Steinberg::Vst::ParameterInfo &info) override;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                        Steinberg::Vst::ParamValue valueNormalized,
                                                        Steinberg::Vst::String128 string) override;
    Steinberg::tresult PLUGIN_API getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::TChar *string,
                                                        Steinberg::Vst::ParamValue &valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    // Host to controller only: reporting the change back through the handler's performEdit would
    // echo the host's own change.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler *handler) override;
    Steinberg::IPlugView *PLUGIN_API createView(Steinberg::FIDString name) override;

    // IEditController2
    Steinberg::tresult PLUGIN_API setKnobMode(Steinberg::Vst::KnobMode mode) override;
    // With onlyCheck set, this and openAboutBox only say whether there is something to show and
    // must open nothing.
    Steinberg::tresult PLUGIN_API openHelp(Steinberg::TBool onlyCheck) override;
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

    // IConnectionPoint
    Steinberg::tresult PLUGIN_API connect(Steinberg::Vst::IConnectionPoint *other) override;
    Steinberg::tresult PLUGIN_API disconnect(Steinberg::Vst::IConnectionPoint *other) override;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage *message) override;

    // IUnitInfo
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo &info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                     Steinberg::Vst::ProgramListInfo &info) override;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::CString attributeId,
                                                 Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                      Steinberg::int32 programIndex, Steinberg::int16 midiPitch,
                                                      Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID &unitId) override;
    // The first argument is a program list's id when programIndex is 0 or more, and a unit's id
    // when it is negative.
    Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                                     Steinberg::IBStream *data) override;

    // IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID &id) override;

protected:
    // Protected, so the object cannot live on the stack or be deleted from outside; its lifetime
    // runs through reference counting.
    ~CTestPlugin() override;

private:
    void Log(const std::string &call) const;
    int IndexOf(Steinberg::Vst::ParamID id) const;
    // Both tests exclude the opposite role, so Single passes each: Processor gives true and false,
    // Controller false and true, Single true and true.
    bool IsComponent() const { return m_role != ERole::Controller; }
    bool IsController() const { return m_role != ERole::Processor; }
    // The normalized values as a stream of doubles after a tag.
    Steinberg::tresult WriteValues(Steinberg::IBStream *state, const char *tag) const;
    Steinberg::tresult ReadValues(Steinberg::IBStream *state, const char *tag);
    Steinberg::tresult ReadValuesInBlocks(Steinberg::IBStream *state, const char *tag);
    // The index counts within a direction, unlike the array: the output is index 0 of its
    // direction but the third entry of m_arrangements. Each value is a bit mask, so left and
    // right, 1 and 2, make 3.
    Steinberg::Vst::SpeakerArrangement ArrangementOf(Steinberg::Vst::BusDirection dir, Steinberg::int32 index) const;

    ERole m_role;
    // A reference, not a copy, so the description has to outlive the object.
    const CPluginDescription &m_description;
    std::string m_name;
    std::vector<double> m_values;
    // This and the next two are raw pointers that start null, so nothing releases them
    // automatically and each needs a check before use.
    Steinberg::Vst::IHostApplication *m_host = nullptr;
    Steinberg::Vst::IComponentHandler *m_handler = nullptr;
    // A host may connect the two halves through a proxy of its own, so this must not be cast to
    // CTestPlugin.
    Steinberg::Vst::IConnectionPoint *m_peer = nullptr;
    Steinberg::Vst::KnobMode m_knobMode = Steinberg::Vst::kCircularMode;
    bool m_sideChainActive = false;
    int m_identityQueries = 0;
    // Per output channel, the samples still held back by the latency; where the next one goes.
    std::vector<std::vector<float>> m_delayed;
    // One position serves all channels, so they have to move through the delay in step; advancing
    // it once per channel would mix up their samples.
    Steinberg::int32 m_delayAt = 0;
    // The main input, the side chain and the output.
    Steinberg::Vst::SpeakerArrangement m_arrangements[3] = {Steinberg::Vst::kSpeakerL | Steinberg::Vst::kSpeakerR,
                                                            Steinberg::Vst::kSpeakerL | Steinberg::Vst::kSpeakerR,
                                                            Steinberg::Vst::kSpeakerL | Steinberg::Vst::kSpeakerR};
};

} // namespace VST3TestModule
