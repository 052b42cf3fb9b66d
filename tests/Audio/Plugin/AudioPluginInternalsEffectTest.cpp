// The plug-in internals over the product's own effect chain, as the format wrapper builds them.

#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "PluginsFilters/Quarvex/Quarvex.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace AudioPluginInternalsEffectTest {

namespace {

using namespace PluginTest;

// Runs a real stereo effect through the plug-in internals and checks its blocks, its outputs and
// its state chunk. The fixture hands a new effect to the internals, builds the parameter adapters
// from the parameter lists the internals report, and only then connects them, so the internals
// must exist first. One test prepares the effect, streams blocks and counts refreshes and curve
// changes. The other copies the parameters from one instance to a second one through a written
// chunk.
struct CEffectPlugin {
    CEffectPlugin() {
        Plugin::CPluginDefinition definition;
        definition.dsp = new PluginsFilters::CStereoQuarvex();
        internals = std::make_unique<Plugin::CAudioPluginInternals>(definition, staticSettings);
        inputs = std::make_unique<CInputAdapter>(internals->GetInputParamInfos());
        outputs = std::make_unique<COutputAdapter>(internals->GetOutputParamInfos());
        internals->Connect(inputs.get(), outputs.get(), nullptr, &outputCommand);
    }

    // Members are destroyed in reverse order, so the settings and the command, declared first,
    // outlive the internals that were given them.
    CTestStaticSettings staticSettings;
    CCountingCommand outputCommand;
    std::unique_ptr<Plugin::CAudioPluginInternals> internals;
    std::unique_ptr<CInputAdapter> inputs;
    std::unique_ptr<COutputAdapter> outputs;
};

TEST(AudioPluginInternalsEffect, TheEffectChainRunsBlocksAndPublishesItsOutputs) {
    CEffectPlugin plugin;
    Plugin::CAudioPluginInternalsBase &internals = *plugin.internals;
    const DSP::IFilter &dsp = *internals.GetDSP();
    // The refresh timer is expected just when the effect takes strings, curves, surfaces or custom
    // properties as input. An effect with parameters alone should have none.
    const bool hasInputObjects = dsp.GetInputStringInfos().GetCount() + dsp.GetInputCurveInfos().GetCount() +
                                     dsp.GetInputSurfaceInfos().GetCount() +
                                     dsp.GetInputCustomPropertyInfos().GetCount() >
                                 0;
    EXPECT_EQ(hasInputObjects, internals.HasRefreshTimer());
    EXPECT_STREQ("Bypass", internals.GetInputParamInfos().GetAt(0).GetName());
    // The internals put their own "Bypass" in front of the effect's parameters, so effect
    // parameter 0 is at index 1 here.
    EXPECT_EQ(dsp.GetInputParamInfos().GetCount() + 1, internals.GetInputParamInfos().GetCount());

    DSP::CFilterSetup setup;
    setup.maxBlockSize = 512;
    ASSERT_TRUE(internals.Prepare(44100.0, setup));
    // The effect may take more inputs than the two outputs, so the count is read after Prepare and
    // given to the driver.
    const int inputChannels = internals.GetGUIConnections().GetInputChannelsCount()->GetValue();
    EXPECT_EQ(dsp.GetCurrentIOConfiguration()->GetInputs().GetCount(), inputChannels);
    EXPECT_EQ(2, internals.GetGUIConnections().GetOutputChannelsCount()->GetValue());

    int curveChanges = 0;
    std::vector<std::unique_ptr<CFunctionCommand>> listeners;
    for (int i = 0; i < internals.GetOutputCurves().GetCount(); ++i) {
        listeners.push_back(std::make_unique<CFunctionCommand>([&curveChanges] { ++curveChanges; }));
        // The provider is given a reference to the command, which the vector keeps at a fixed
        // address through its pointer even when it grows.
        internals.GetOutputCurves().GetAt(i).GetValueChangedEventProvider().AddListener(*listeners.back());
    }
    (*plugin.inputs)[2].SetValue(internals.GetInputParamInfos().GetAt(2).GetMax());
    CWrapperDriver driver(internals, inputChannels, 2, 512);
    // Twenty blocks of 512 make 10240 samples, about 232 ms at 44.1 kHz. Five refreshes in that
    // time mean one at least every 46 ms or so.
    for (int block = 0; block < 20; ++block) {
        for (float sample : driver.RunBlock(512, 0.25f))
            ASSERT_TRUE(std::isfinite(sample));
    }
    EXPECT_GE(driver.refreshes, 5);
    if (internals.GetOutputCurves().GetCount() > 0) {
        EXPECT_GT(curveChanges, 0);
    }
    // The listeners are destroyed before the plug-in, as they were declared later, so they must be
    // taken off the events first.
    for (int i = 0; i < internals.GetOutputCurves().GetCount(); ++i)
        internals.GetOutputCurves().GetAt(i).GetValueChangedEventProvider().RemoveListener(*listeners[i]);
    internals.Shutdown();
}

TEST(AudioPluginInternalsEffect, EveryParameterOfTheEffectTravelsThroughTheStateChunk) {
    CEffectPlugin source;
    const auto &infos = source.internals->GetInputParamInfos();
    // Bypass at index 0 is left at its default, while the others are moved.
    for (int i = 1; i < infos.GetCount(); ++i) {
        // Parameters of type 2 get a value inside the range, for example 3 for a range of 0 to 10,
        // which shows whether fractions survive the text form. The others go to their maximum.
        const Objects::IConstParamInfo &info = infos.GetAt(i);
        (*source.inputs)[i].SetValue(info.GetType() == 2 ? info.GetMin() + 0.3 * (info.GetMax() - info.GetMin())
                                                         : info.GetMax());
    }
    Serialization::CXmlDataObject chunk("Preset", 0);
    ASSERT_TRUE(source.internals->WriteState(chunk));

    CEffectPlugin target;
    ASSERT_TRUE(target.internals->ReadState(chunk));
    // The comparison is exact and starts at 0, so bypass must come through as well and no digits
    // may be lost in the chunk.
    for (int i = 0; i < infos.GetCount(); ++i)
        EXPECT_EQ((*source.inputs)[i].GetValue(), (*target.inputs)[i].GetValue()) << infos.GetAt(i).GetName();
}

} // namespace

} // namespace AudioPluginInternalsEffectTest
