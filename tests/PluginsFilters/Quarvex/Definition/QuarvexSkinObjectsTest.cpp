// The effect as its skins see it: "dsp.input0" is the instance's Bypass and "dsp.input<i + 1>" the
// effect's parameter i, and its meters, curves and MIDI settings are there under their numbers.
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"

#include "Audio/Plugin/Support/ParamsAdapter.h"
#include "SkinEngine/Support/ActionTestSupport.h"
#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginConstants.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginObjectsExport.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QuarvexSkinObjectsTest {

namespace {

namespace Objects = Wexel::DataModel::Objects;
namespace Plugin = Wexel::Audio::Plugin;

// Takes the effect from its definition to a skin model in the order definition, internals,
// connection, export. The expected names and counts come from the filter's own lists, so the test
// needs no change when the effect gains a parameter or a curve.
TEST(QuarvexSkinObjects, TheEffectsObjectsUnderTheirSkinIdentifiers) {
    Plugin::CPluginDefinition definition;
    PluginsFilters::FillPluginDefinition(definition);
    const Wexel::Audio::DSP::IFilter &dsp = *definition.dsp;
    Plugin::CAudioPluginInternals internals(definition);
    // The adapters are built from the internals' parameter lists, so they come after the internals
    // and before Connect, which is given their addresses.
    PluginTest::CInputAdapter inputs(internals.GetInputParamInfos());
    PluginTest::COutputAdapter outputs(internals.GetOutputParamInfos());
    internals.Connect(&inputs, &outputs, nullptr, nullptr);
    {
        // The inner block destroys the model before the internals shut down. Inside it the model
        // is declared last and so goes first, ahead of the timers and the log it was given
        // pointers to.
        ActionTest::CManualTimers timers;
        Wexel::CoreUtilities::CMemMessageLog log;
        Wexel::AppEngine::CSkinModel model(&timers, nullptr, &log);
        ASSERT_TRUE(Plugin::ExportPluginObjects(internals.GetGUIConnections(), model, nullptr, {}));
        const Wexel::AppEngine::IAppObjectsDictionary &objects = model.GetObjectsDictionary();

        ASSERT_NE(nullptr, objects.GetParam("dsp.input0", false));
        EXPECT_STREQ("Bypass", objects.GetParam("dsp.input0", false)->GetInfo().GetName());
        const auto &dspInputs = dsp.GetInputParamInfos();
        // Without this an empty list would skip the loop and pass.
        ASSERT_GT(dspInputs.GetCount(), 0);
        for (int i = 0; i < dspInputs.GetCount(); ++i) {
            const std::string id = "dsp.input" + std::to_string(i + 1);
            const Objects::ICaptureParam *param = objects.GetParam(id.c_str(), false);
            ASSERT_NE(nullptr, param) << id;
            EXPECT_STREQ(dspInputs.GetAt(i).GetName(), param->GetInfo().GetName()) << id;
            // MIDI settings share the shifted number: parameter 0 is "dsp.input1" and
            // "midi.input1.cc".
            EXPECT_NE(nullptr, objects.GetParam(("midi.input" + std::to_string(i + 1) + ".cc").c_str(), false));
        }
        const auto &meters = dsp.GetOutputParamInfos();
        // Meters and curves have no Bypass in front of them, so their numbers are not shifted.
        for (int i = 0; i < meters.GetCount(); ++i)
            EXPECT_NE(nullptr, objects.GetConstParam(("dsp.output" + std::to_string(i)).c_str(), false)) << i;
        const auto &curves = dsp.GetOutputCurveInfos();
        ASSERT_GT(curves.GetCount(), 0) << "the transfer curve and the equaliser responses";
        for (int i = 0; i < curves.GetCount(); ++i) {
            const std::string id = "dsp.output_curve" + std::to_string(i);
            const auto *curve = objects.GetConstCurve(id.c_str(), false);
            ASSERT_NE(nullptr, curve) << id;
            EXPECT_STREQ(curves.GetAt(i).GetName(), curve->GetInfo().GetName()) << id;
        }
        // Counts errors alone; messages of other kinds do not fail the test.
        EXPECT_EQ(0, log.GetMessagesCount(Wexel::Core::IMessageLog::kError));

        Wexel::Containers::CNamedAttributes constants;
        Plugin::DefinePluginConstants(internals.GetGUIConnections(), constants);
        EXPECT_STREQ(PluginsFilters::GetPluginProductInfo().GetName(), constants.GetValue("PLUGIN_NAME"));
        // The count includes Bypass and is compared as text: 20 effect parameters would give "21".
        EXPECT_EQ(std::to_string(dspInputs.GetCount() + 1), constants.GetValue("PLUGIN_INPUT_PARAMS_COUNT"));
    }
    // Comes after the block, when the objects exported from these connections are gone.
    internals.Shutdown();
}

} // namespace

} // namespace QuarvexSkinObjectsTest
