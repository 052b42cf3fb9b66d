/*
 * Pins the order of the virtual methods in the VST3 interface declarations, since a host and a
 * plug-in built apart call each other by position in the virtual table, not by name. The first
 * test asks SlotOf for the index of each listed method and compares it with a literal number; the
 * second asks SlotCountOf for a table's length. The two complement each other: positions alone
 * would not show an extra virtual method after the last one, and a length alone would not show two
 * methods exchanged. The tests share no state and need no particular order.
 */
#include "Platform/VST3/AudioProcessor.h"
#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/Messages.h"
#include "Platform/VST3/PlugView.h"
#include "Platform/VST3/Units.h"

#include "Support/VirtualSlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace InterfaceSlotsTest {

using WexelTest::SlotCountOf;
using WexelTest::SlotOf;

using namespace Steinberg;
using namespace Steinberg::Vst;

// The stringized names go into the failure message, so a mismatch reads as
// "IComponent::getBusCount" rather than as two bare numbers. EXPECT rather than ASSERT lets one
// run report every displaced method, which shows whether a single entry moved or a whole block
// shifted.
#define EXPECT_SLOT(slot, Interface, method) EXPECT_EQ(slot, SlotOf(&Interface::method)) << #Interface "::" #method

// Every method in the published order, each interface's base slots first.
TEST(InterfaceSlotsTest, MethodsSitInThePublishedSlots) {
    // These three occupy slots 0 to 2 of every interface below, which is why no other interface's
    // own methods start before 3.
    EXPECT_SLOT(0, FUnknown, queryInterface);
    EXPECT_SLOT(1, FUnknown, addRef);
    EXPECT_SLOT(2, FUnknown, release);

    EXPECT_SLOT(3, IPluginFactory, getFactoryInfo);
    EXPECT_SLOT(4, IPluginFactory, countClasses);
    EXPECT_SLOT(5, IPluginFactory, getClassInfo);
    EXPECT_SLOT(6, IPluginFactory, createInstance);
    // IPluginFactory2 continues IPluginFactory's table: three base slots and four factory methods
    // fill 0 to 6, so its one addition lands at 7.
    EXPECT_SLOT(7, IPluginFactory2, getClassInfo2);

    // IPluginBase takes slots 3 and 4, so the interfaces that extend it, IComponent and
    // IEditController, begin their own methods at 5.
    EXPECT_SLOT(3, IPluginBase, initialize);
    EXPECT_SLOT(4, IPluginBase, terminate);

    EXPECT_SLOT(5, IComponent, getControllerClassId);
    EXPECT_SLOT(6, IComponent, setIoMode);
    EXPECT_SLOT(7, IComponent, getBusCount);
    EXPECT_SLOT(8, IComponent, getBusInfo);
    EXPECT_SLOT(9, IComponent, getRoutingInfo);
    EXPECT_SLOT(10, IComponent, activateBus);
    EXPECT_SLOT(11, IComponent, setActive);
    // setState and getState take the same argument type, so exchanging their declarations would
    // still compile and a host would save where it meant to load. Only the slot numbers reveal
    // such a swap.
    EXPECT_SLOT(12, IComponent, setState);
    EXPECT_SLOT(13, IComponent, getState);

    // The numbering restarts at 3 because IAudioProcessor extends FUnknown directly, not
    // IComponent, even though one object commonly implements both.
    EXPECT_SLOT(3, IAudioProcessor, setBusArrangements);
    EXPECT_SLOT(4, IAudioProcessor, getBusArrangement);
    EXPECT_SLOT(5, IAudioProcessor, canProcessSampleSize);
    EXPECT_SLOT(6, IAudioProcessor, getLatencySamples);
    EXPECT_SLOT(7, IAudioProcessor, setupProcessing);
    EXPECT_SLOT(8, IAudioProcessor, setProcessing);
    EXPECT_SLOT(9, IAudioProcessor, process);
    EXPECT_SLOT(10, IAudioProcessor, getTailSamples);

    // As in IComponent, slots 3 and 4 belong to initialize and terminate, so the controller's own
    // methods run from 5 to 17.
    EXPECT_SLOT(5, IEditController, setComponentState);
    EXPECT_SLOT(6, IEditController, setState);
    EXPECT_SLOT(7, IEditController, getState);
    EXPECT_SLOT(8, IEditController, getParameterCount);
    EXPECT_SLOT(9, IEditController, getParameterInfo);
    EXPECT_SLOT(10, IEditController, getParamStringByValue);
    EXPECT_SLOT(11, IEditController, getParamValueByString);
    EXPECT_SLOT(12, IEditController, normalizedParamToPlain);
    EXPECT_SLOT(13, IEditController, plainParamToNormalized);
    EXPECT_SLOT(14, IEditController, getParamNormalized);
    EXPECT_SLOT(15, IEditController, setParamNormalized);
    EXPECT_SLOT(16, IEditController, setComponentHandler);
    EXPECT_SLOT(17, IEditController, createView);

    // Despite its name, IEditController2 does not continue IEditController: its first method sits
    // at 3, not at 18. Deriving it from IEditController would move all three methods.
    EXPECT_SLOT(3, IEditController2, setKnobMode);
    EXPECT_SLOT(4, IEditController2, openHelp);
    EXPECT_SLOT(5, IEditController2, openAboutBox);

    EXPECT_SLOT(3, IConnectionPoint, connect);
    EXPECT_SLOT(4, IConnectionPoint, disconnect);
    EXPECT_SLOT(5, IConnectionPoint, notify);

    EXPECT_SLOT(3, IUnitInfo, getUnitCount);
    EXPECT_SLOT(4, IUnitInfo, getUnitInfo);
    EXPECT_SLOT(5, IUnitInfo, getProgramListCount);
    EXPECT_SLOT(6, IUnitInfo, getProgramListInfo);
    EXPECT_SLOT(7, IUnitInfo, getProgramName);
    EXPECT_SLOT(8, IUnitInfo, getProgramInfo);
    EXPECT_SLOT(9, IUnitInfo, hasProgramPitchNames);
    EXPECT_SLOT(10, IUnitInfo, getProgramPitchName);
    EXPECT_SLOT(11, IUnitInfo, getSelectedUnit);
    EXPECT_SLOT(12, IUnitInfo, selectUnit);
    EXPECT_SLOT(13, IUnitInfo, getUnitByBus);
    EXPECT_SLOT(14, IUnitInfo, setUnitProgramData);

    EXPECT_SLOT(3, IMidiMapping, getMidiControllerAssignment);

    EXPECT_SLOT(3, IPlugView, isPlatformTypeSupported);
    EXPECT_SLOT(4, IPlugView, attached);
    EXPECT_SLOT(5, IPlugView, removed);
    EXPECT_SLOT(6, IPlugView, onWheel);
    EXPECT_SLOT(7, IPlugView, onKeyDown);
    EXPECT_SLOT(8, IPlugView, onKeyUp);
    EXPECT_SLOT(9, IPlugView, getSize);
    EXPECT_SLOT(10, IPlugView, onSize);
    EXPECT_SLOT(11, IPlugView, onFocus);
    EXPECT_SLOT(12, IPlugView, setFrame);
    EXPECT_SLOT(13, IPlugView, canResize);
    EXPECT_SLOT(14, IPlugView, checkSizeConstraint);
    // A new interface starts here, so the count goes back to 3 although the previous line ended at
    // 14.
    EXPECT_SLOT(3, IPlugFrame, resizeView);

    EXPECT_SLOT(3, IComponentHandler, beginEdit);
    EXPECT_SLOT(4, IComponentHandler, performEdit);
    EXPECT_SLOT(5, IComponentHandler, endEdit);
    EXPECT_SLOT(6, IComponentHandler, restartComponent);
    // IComponentHandler2 is likewise a separate table beside IComponentHandler, not an extension
    // that would start at 7.
    EXPECT_SLOT(3, IComponentHandler2, setDirty);
    EXPECT_SLOT(4, IComponentHandler2, requestOpenEditor);
    EXPECT_SLOT(5, IComponentHandler2, startGroupEdit);
    EXPECT_SLOT(6, IComponentHandler2, finishGroupEdit);
    EXPECT_SLOT(3, IUnitHandler, notifyUnitSelection);
    EXPECT_SLOT(4, IUnitHandler, notifyProgramListChange);

    EXPECT_SLOT(3, IHostApplication, getName);
    EXPECT_SLOT(4, IHostApplication, createInstance);
    EXPECT_SLOT(3, IMessage, getMessageID);
    EXPECT_SLOT(4, IMessage, setMessageID);
    EXPECT_SLOT(5, IMessage, getAttributes);
    EXPECT_SLOT(3, IAttributeList, setInt);
    EXPECT_SLOT(4, IAttributeList, getInt);
    EXPECT_SLOT(5, IAttributeList, setFloat);
    EXPECT_SLOT(6, IAttributeList, getFloat);
    EXPECT_SLOT(7, IAttributeList, setString);
    EXPECT_SLOT(8, IAttributeList, getString);
    EXPECT_SLOT(9, IAttributeList, setBinary);
    EXPECT_SLOT(10, IAttributeList, getBinary);

    EXPECT_SLOT(3, IBStream, read);
    EXPECT_SLOT(4, IBStream, write);
    EXPECT_SLOT(5, IBStream, seek);
    EXPECT_SLOT(6, IBStream, tell);
    EXPECT_SLOT(3, IEventList, getEventCount);
    EXPECT_SLOT(4, IEventList, getEvent);
    EXPECT_SLOT(5, IEventList, addEvent);
    EXPECT_SLOT(3, IParameterChanges, getParameterCount);
    EXPECT_SLOT(4, IParameterChanges, getParameterData);
    EXPECT_SLOT(5, IParameterChanges, addParameterData);
    EXPECT_SLOT(3, IParamValueQueue, getParameterId);
    EXPECT_SLOT(4, IParamValueQueue, getPointCount);
    EXPECT_SLOT(5, IParamValueQueue, getPoint);
    EXPECT_SLOT(6, IParamValueQueue, addPoint);
}

// No interface has slots beyond its published methods (a destructor would add two).
TEST(InterfaceSlotsTest, InterfacesEndAfterTheirLastMethod) {
    // Each expected count is the last slot checked above plus one: release is at 2, so FUnknown
    // has 3. A method added to an interface needs both its slot line above and its count here
    // changed.
    EXPECT_EQ(3, SlotCountOf<FUnknown>());
    // Three base slots, four from IPluginFactory and one of its own make 8, so this also bounds
    // the inherited part.
    EXPECT_EQ(8, SlotCountOf<IPluginFactory2>());
    EXPECT_EQ(14, SlotCountOf<IComponent>());
    EXPECT_EQ(11, SlotCountOf<IAudioProcessor>());
    // createView is at 17, hence 18 slots, of which 3 come from FUnknown and 2 from IPluginBase.
    EXPECT_EQ(18, SlotCountOf<IEditController>());
    EXPECT_EQ(6, SlotCountOf<IEditController2>());
    EXPECT_EQ(6, SlotCountOf<IConnectionPoint>());
    EXPECT_EQ(15, SlotCountOf<IUnitInfo>());
    EXPECT_EQ(4, SlotCountOf<IMidiMapping>());
    EXPECT_EQ(15, SlotCountOf<IPlugView>());
    EXPECT_EQ(4, SlotCountOf<IPlugFrame>());
    EXPECT_EQ(7, SlotCountOf<IComponentHandler>());
    EXPECT_EQ(7, SlotCountOf<IComponentHandler2>());
    EXPECT_EQ(5, SlotCountOf<IUnitHandler>());
    EXPECT_EQ(5, SlotCountOf<IHostApplication>());
    EXPECT_EQ(6, SlotCountOf<IMessage>());
    EXPECT_EQ(11, SlotCountOf<IAttributeList>());
    EXPECT_EQ(7, SlotCountOf<IBStream>());
    EXPECT_EQ(6, SlotCountOf<IEventList>());
    EXPECT_EQ(6, SlotCountOf<IParameterChanges>());
    EXPECT_EQ(7, SlotCountOf<IParamValueQueue>());
}

#undef EXPECT_SLOT

} // namespace InterfaceSlotsTest
