#pragma once
// Values that count how many of them are alive, and a small filter with input and output strings,
// curves, surfaces and custom properties, for the tests of the capture-object factories.

#include "Audio/DSP/Support/TestFilter.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <atomic>
#include <string>
#include <vector>

namespace PluginTest {

namespace Objects = Wexel::DataModel::Objects;
namespace Math = Wexel::Math;
namespace Containers = Wexel::Containers;

// A custom-property value with one number, equal to values of its class with the same number.
class CNumberValue final : public Objects::IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{0C3E5A71-9B2D-4E86-A1F4-6D8B2C7E9A35}";
    static std::atomic<int> alive;

    explicit CNumberValue(int number) : number(number) { ++alive; }
    CNumberValue(const CNumberValue &) = delete;
    CNumberValue &operator=(const CNumberValue &) = delete;
    ~CNumberValue() override { --alive; }

    const void *GetInterface(const char *id) const override {
        return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }
    IDynamicPropertyValue *Clone() const override { return new CNumberValue(number); }
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        const auto *same = static_cast<const CNumberValue *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }

    int number;
};
inline std::atomic<int> CNumberValue::alive{0};

// A constant curve that counts the live instances of its class.
class CCountedCurve final : public Math::CConstantFunction {
public:
    static std::atomic<int> alive;

    explicit CCountedCurve(double value) : CConstantFunction(value) { ++alive; }
    CCountedCurve(const CCountedCurve &) = delete;
    CCountedCurve &operator=(const CCountedCurve &) = delete;
    ~CCountedCurve() override { --alive; }
    IFunction *Clone() const override { return new CCountedCurve(GetValue()); }
};
inline std::atomic<int> CCountedCurve::alive{0};

// Borrowed objects seen as a value vector, as a filter publishes its output curves.
template <class I> class TReferences : public Containers::IConstValueVector<const I &> {
public:
    int GetCount() const override { return static_cast<int>(objects.size()); }
    const I &GetValue(int index) const override { return *objects[index]; }

    std::vector<const I *> objects;
};

class CTexts : public Containers::IConstValueVector<const char *> {
public:
    int GetCount() const override { return static_cast<int>(texts.size()); }
    const char *GetValue(int index) const override { return texts[index]; }

    std::vector<const char *> texts;
};

// The gain test filter with inputs "Title" (default "untitled") and "Note" (default ""), the curve
// "Shape" (default a constant 0.25), the surface "Field" and the custom property "Setting"
// (default number 7); and outputs "Status" (a text the test changes, initially null), the curves
// "Response" and "Phase", the surface "Map" and the custom property "Report".
class CObjectsTestFilter : public DSPTest::CGainTestFilter {
public:
    CObjectsTestFilter() {
        const Objects::CParamInfo axis(2, 0.0, 1.0, 0.5, "Axis", "", "");
        const Math::CConstantFunction shape(0.25);
        m_inputStringInfos.Add(Objects::CStringInfo("Title", "", "untitled"));
        m_inputStringInfos.Add(Objects::CStringInfo("Note", "", ""));
        m_inputCurveInfos.Add(Objects::CCurveInfo("Shape", "", axis, axis, &shape));
        m_inputSurfaceInfos.Add(Objects::CSurfaceInfo("Field", "", axis, axis, axis));
        Objects::CCustomPropertyInfo setting("Setting", "");
        setting.SetDefaultValue(CNumberValue(7));
        m_inputCustomPropertyInfos.Add(setting);

        m_outputStringInfos.Add(Objects::CStringInfo("Status", "", ""));
        m_outputCurveInfos.Add(Objects::CCurveInfo("Response", "", axis, axis, nullptr));
        m_outputCurveInfos.Add(Objects::CCurveInfo("Phase", "", axis, axis, nullptr));
        m_outputSurfaceInfos.Add(Objects::CSurfaceInfo("Map", "", axis, axis, axis));
        m_outputCustomPropertyInfos.Add(Objects::CCustomPropertyInfo("Report", ""));
        status.texts.push_back(nullptr);
        curves.objects = {&response, &phase};
        surfaces.objects = {&map};
        customProperties.objects = {&report};
    }

    const Wexel::Audio::DSP::CConstStringValues &GetOutputStringsValues() const override { return status; }
    const Wexel::Audio::DSP::CConstCurveValues &GetOutputCurves() const override { return curves; }
    const Wexel::Audio::DSP::CConstSurfaceValues &GetOutputSurfaces() const override { return surfaces; }
    const Wexel::Audio::DSP::CConstCustomPropertyValues &GetOutputCustomPropertiesValues() const override {
        return customProperties;
    }

    Math::CConstantFunction response{1.0};
    Math::CConstantFunction phase{-1.0};
    Math::CConstantBinaryFunction map{2.0};
    CNumberValue report{3};
    CTexts status;
    TReferences<Math::IFunction> curves;
    TReferences<Math::IBinaryFunction> surfaces;
    TReferences<Objects::IDynamicPropertyValue> customProperties;
};

} // namespace PluginTest
