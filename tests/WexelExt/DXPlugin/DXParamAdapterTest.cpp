#include "WexelExt/DXPlugin/DXParamAdapter.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

namespace DXParamAdapterTest {

using WexelExt::DXPlugin::CDXParamAdapter;
namespace Objects = Wexel::DataModel::Objects;

// The step of a position is the position of the value the adapter takes from it: an integer
// parameter's nearest step (halves away from zero), a boolean's end of the half it lies beyond, a
// real parameter's position as given.
TEST(DXParamAdapter, StepPositionIsThePositionOfTheValueInUse) {
    struct CCase {
        int type;
        double max;
        float position;
        float step;
    };
    const CCase cases[] = {
        {Objects::ParamType::Integer, 4.0, 0.869f, 0.75f}, {Objects::ParamType::Integer, 4.0, 0.1f, 0.0f},
        {Objects::ParamType::Integer, 4.0, 0.125f, 0.25f}, {Objects::ParamType::Integer, 4.0, 1.0f, 1.0f},
        {Objects::ParamType::Real, 10.0, 0.869f, 0.869f},  {Objects::ParamType::Boolean, 1.0, 0.694f, 1.0f},
        {Objects::ParamType::Boolean, 1.0, 0.5f, 0.0f},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.position);
        CDXParamAdapter adapter;
        adapter.SetParamInfo(Objects::CParamInfo(c.type, 0.0, c.max, 0.0, "Choice", "", ""));
        EXPECT_EQ(c.step, adapter.StepPosition(c.position));
        adapter.SetNormalizedValue(c.position);
        EXPECT_FLOAT_EQ(c.step, adapter.GetNormalizedValue());
    }
}

} // namespace DXParamAdapterTest
