/*
 * Checks how named text attributes configure a parameter control. The attributes and a name prefix
 * go in together, and the settings are read back from the control. The two calls work on the same
 * control, so the second also shows what becomes of settings whose attributes are absent.
 */
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ParamViewerAttributesTest {

using namespace Wexel::DataModel::Controls;
using namespace Wexel::DataModel::Objects;
using Wexel::Containers::CNamedAttributes;

// Later pairs are set after earlier ones, in the order of the list.
CNamedAttributes Attributes(const std::vector<std::pair<const char *, const char *>> &values) {
    CNamedAttributes attributes;
    for (const auto &value : values)
        attributes.SetValue(value.first, value.second);
    return attributes;
}

class AttributesParam : public CCaptureParam {
public:
    // The minimum is above 0, as a logarithmic scale needs.
    AttributesParam() { GetInfoRecord().CopyFrom(CParamInfo(ParamType::Real, 20, 20000, 20, "f", "Hz", nullptr)); }
};

TEST(ParamViewerAttributes, AnElementsAttributesSetTheViewer) {
    AttributesParam param;
    CParamControl control(param);
    control.SetPositionsCount(11);
    ApplyParamControlAttributes(control, Attributes({{"scale", "log"}, {"fine_ratio", "4"}}), "");
    EXPECT_EQ(11, control.GetPositionsCount()) << "an absent positions_count leaves the count";
    // Without steps the middle gives the exact geometric mean, the square root of 20 * 20000;
    // eleven positions set by hand had to survive the call above first.
    control.SetPositionsCount(-1);
    EXPECT_NEAR(632.456, control.PositionToValue(0.5), 1e-3);
    EXPECT_EQ(4, control.GetFineRatio());
    EXPECT_FALSE(control.IsReverse());

    ApplyParamControlAttributes(control,
                                Attributes({{"x_positions_count", "5"},
                                            {"x_reverse", "true"},
                                            {"x_zoom", "2"},
                                            {"x_offset", "0.5"},
                                            {"x_use_parameter_curve", "false"}}),
                                "x_");
    EXPECT_EQ(5, control.GetPositionsCount());
    EXPECT_TRUE(control.IsReverse());
    EXPECT_EQ(2.0, control.GetZoom());
    EXPECT_EQ(0.5, control.GetOffset());
    // No "x_fine_ratio" was given, so the earlier 4 is gone and the ratio is 10 again. An absent
    // ratio is thus reset, while an absent count is left alone.
    EXPECT_EQ(10, control.GetFineRatio()) << "fine_ratio takes the prefix too";
}

} // namespace ParamViewerAttributesTest
