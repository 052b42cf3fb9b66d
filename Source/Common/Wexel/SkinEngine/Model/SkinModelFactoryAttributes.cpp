// The attribute appliers that the element handlers share.
#include "Wexel/Core/Containers/StringTokenizer.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Wexel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Wexel/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Wexel/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/DataModel/Reverse.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Model/StateParam.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <type_traits>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// Builds the attribute name for an element that carries several groups of the same attributes:
// "x_" and "enabled" give "x_enabled". The prefix may be null, the name may not.
std::string Prefixed(const char *prefix, const char *name) {
    return std::string(prefix ? prefix : "") + name;
}

// Flags, width and precision of a printf conversion of one double, and nothing else: the text a
// skin may put between "%" and "f".
bool IsNumberFormat(const char *text) {
    // Reads flags, width and precision in the order printf expects them. "08.3" passes: '0' is a
    // flag, 8 the width and .3 the precision.
    const char *p = text;
    // The test for the terminator is needed because strchr also finds '\0', and the loop would run
    // past the end of the text.
    while (*p && std::strchr("#+- 0", *p))
        ++p;
    // The cast matters because isdigit is undefined for negative char values.
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '.') {
        ++p;
        // A point must be followed by a digit, so "5." is refused.
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
    }
    // Any character left over refuses the text. This keeps out a second conversion, a '*' or a
    // length modifier, each of which would make printf expect arguments other than the one double.
    return *p == '\0';
}

// Each item of a ';' list, empty ones included; an empty list has none.
template <class F> void ForEachItem(const char *list, F f) {
    if (!list || !*list)
        return;
    const Core::CString text(list);
    CoreUtilities::CStringTokenizer items(text, ';');
    for (items.First(); !items.IsDone(); items.Next())
        f(items.GetCurrent().GetCString());
}

} // namespace

// Gives the name under which an attribute becomes a state parameter, such as "knob.enabled" for
// the id "knob". The result is empty when the element has no id or nobody uses that name, and the
// appliers then set the value without creating a parameter.
std::string CSkinModelFactory::StateId(const Attributes &attributes, const std::string &name) const {
    const char *id = attributes.GetValue("id");
    if (!id || !*id)
        return {};
    std::string stateId = std::string(id) + "." + name;
    return m_usedNames->IsExposed(stateId.c_str()) ? stateId : std::string();
}

// A refused registration (an identifier taken) leaves the wrapper owned by the model but off its
// disconnect list: it is put there all the same, so that it lets go of its owner before either dies.
bool CSkinModelFactory::AddStateParam(const std::string &id,
                                      DataModel::TICaptureObjectWrapper<double, StateInfo> *param) {
    if (m_ownModel->AddParamWrapper(id.c_str(), param, m_usedNames, 1))
        return true;
    m_ownModel->AddDisconnect(*param, false);
    return false;
}

bool CSkinModelFactory::ApplyEnabledAttribute(Core::IEnable &object, const Attributes &attributes, const char *prefix) {
    const std::string name = Prefixed(prefix, "enabled");
    // Only "false" disables; a missing attribute or any other text enables the object, whatever
    // its state was before.
    object.Enable(!attributes.IsValueEqual(name.c_str(), "false"));
    const std::string id = StateId(attributes, name);
    if (id.empty())
        return true;
    // The parameter works directly on the object through the two functions, so the object must not
    // go away while the parameter is connected. The default is read after the attribute was
    // applied, and the texts stand for the values 0 and 1.
    return AddStateParam(id, CreateStateParam<Core::IEnable, bool>(
                                 object, [](Core::IEnable &owner) { return owner.IsEnabled(); },
                                 [](Core::IEnable &owner, bool enable) { owner.Enable(enable); },
                                 &object.GetEnableChangedEvent(),
                                 StateParamInfo(id.c_str(), ParamType::Boolean, 0, 1, object.IsEnabled() ? 1 : 0,
                                                "disabled;enabled", nullptr)));
}

bool CSkinModelFactory::ApplyRefreshTimeAttribute(Core::IRefreshTime &object, const Attributes &attributes,
                                                  const char *attributeName) {
    const char *name = attributeName ? attributeName : "refresh_time_ms";
    // The current time is the fallback, so an object without the attribute keeps the time it
    // already had.
    const int before = object.GetRefreshTime();
    object.SetRefreshTime(attributes.GetIntValue(name, before));
    const std::string id = StateId(attributes, name);
    if (id.empty())
        return true;
    // No change event is passed here, unlike for the enabled and reverse states.
    return AddStateParam(id, CreateStateParam<Core::IRefreshTime, int>(
                                 object, [](Core::IRefreshTime &owner) { return owner.GetRefreshTime(); },
                                 [](Core::IRefreshTime &owner, int time) { owner.SetRefreshTime(time); }, nullptr,
                                 StateParamInfo(id.c_str(), ParamType::Integer, 0, 1000000, before, nullptr, "ms")));
}

bool CSkinModelFactory::ApplyReverseAttribute(DataModel::IReverse &object, const Attributes &attributes,
                                              const char *prefix) {
    const std::string name = Prefixed(prefix, "reverse");
    // Only "true" reverses, so a missing attribute sets the object to normal, even if it was
    // reversed before.
    object.SetReverse(attributes.IsValueEqual(name.c_str(), "true"));
    const std::string id = StateId(attributes, name);
    if (id.empty())
        return true;
    return AddStateParam(id, CreateStateParam<DataModel::IReverse, bool>(
                                 object, [](DataModel::IReverse &owner) { return owner.IsReverse(); },
                                 [](DataModel::IReverse &owner, bool reverse) { owner.SetReverse(reverse); },
                                 &object.GetReverseChangedEvent(),
                                 StateParamInfo(id.c_str(), ParamType::Boolean, 0, 1, object.IsReverse() ? 1 : 0,
                                                "normal;reverse", nullptr)));
}

// The result is true even for a refused format: that costs a warning but does not fail the
// element.
bool CSkinModelFactory::ApplyValueFormat(CParamValueToText &valueToText, const Attributes &attributes) {
    // The skin gives only the middle of the conversion: ".2" becomes "%.2f". A missing or refused
    // format leaves the one set by the caller.
    if (const char *format = attributes.GetValue("value_format")) {
        if (IsNumberFormat(format))
            valueToText.SetFormat(("%" + std::string(format) + "f").c_str());
        else
            Log(Core::IMessageLog::kWarning, std::string(m_parser->GetCurrentElementName()) + ", '" + format +
                                                 "' : Invalid value format. Using default.");
    }
    if (const char *content = attributes.GetValue("content"))
        valueToText.SetContent(content);
    // Unlike format and content, these settings are written on every call: a missing flag becomes
    // false and missing significant digits become -1.
    valueToText.SetValueSuffix(attributes.IsValueEqual("value_suffix", "true"));
    valueToText.SetDropTrailingZeros(attributes.IsValueEqual("drop_trailing_zeros", "true"));
    valueToText.SetSignificantDigits(attributes.GetIntValue("significant_digits", -1));
    valueToText.SetAddSpaceAfterValue(attributes.IsValueEqual("add_space_after_value", "true"));
    return true;
}

bool CSkinModelFactory::ApplyParamInfoAttributes(IParamInfo &info, const Attributes &attributes, const char *prefix) {
    const std::string type = Prefixed(prefix, "type");
    info.SetType(attributes.GetParamType(type.c_str()));
    // The fixed range is set before min and max are read, so it acts as their fallback and
    // explicit attributes can still change it.
    if (info.GetType() == ParamType::Boolean || info.GetType() == ParamType::Trigger) {
        info.SetMin(0);
        info.SetMax(1);
    }
    const std::string max = Prefixed(prefix, "max");
    // Remembered now because GetMax() below cannot tell a given maximum from a fallback.
    const bool maxGiven = attributes.GetValue(max.c_str()) != nullptr;
    info.SetMax(attributes.GetDoubleValue(max.c_str(), info.GetMax()));
    info.SetMin(attributes.GetDoubleValue(Prefixed(prefix, "min").c_str(), info.GetMin()));
    info.SetDefault(attributes.GetDoubleValue(Prefixed(prefix, "default").c_str(), info.GetDefault()));
    info.SetUnit(attributes.GetValue(Prefixed(prefix, "unit").c_str()));
    ApplyNameAndComment(info, attributes, prefix);

    // The format and content given here apply when the attributes name no others. ApplyValueFormat
    // reads its attributes without the prefix, and so does "case_sensitive" below.
    auto *numbers = new CParamValueToText("%.1f", false, "{value}");
    ApplyValueFormat(*numbers, attributes);
    auto *texts = new CParamTextEnumValueBuilderString(&info, numbers);
    texts->GetInfoRecord().SetName("Enum Values");
    texts->SetCaseSensitive(attributes.IsValueEqual("case_sensitive", "true"));
    const std::string enumValues = Prefixed(prefix, "enum_values");
    const char *list = attributes.GetValue(enumValues.c_str());
    // The list counts only if the type attribute itself says "enumeration"; for other types it is
    // ignored.
    if (list && attributes.IsValueEqual(type.c_str(), "enumeration")) {
        // A list has one item more than separators, so the separators are the distance from min to
        // max: "Off;Low;High" has 2, which gives 0 to 2, or 1 to 3 if min is 1.
        const int separators = static_cast<int>(std::count(list, list + std::strlen(list), ';'));
        if (maxGiven && info.GetMax() - info.GetMin() != separators)
            Log(Core::IMessageLog::kWarning,
                "the number of values in the enumeration list is different from specified min/max range");
        // The list wins over a given maximum. With min 0, max 5 and three items, 5 differs from 2,
        // so the warning is logged and the maximum becomes 2.
        info.SetMax(info.GetMin() + separators);
        texts->SetValue(list);
    }
    const std::string id = StateId(attributes, enumValues);
    // The text object reaches the model on every path: directly when nobody uses its name, as a
    // registered wrapper, or, when registration is refused, through the disconnect list as in
    // AddStateParam.
    if (id.empty()) {
        m_ownModel->AddDisconnect(*texts, true);
        return true;
    }
    if (m_ownModel->AddStringWrapper(id.c_str(), texts, m_usedNames, 1))
        return true;
    m_ownModel->AddDisconnect(*texts, false);
    return false;
}

bool CSkinModelFactory::ApplyNameAndComment(DataModel::IObjectInfo &info, const Attributes &attributes,
                                            const char *prefix) {
    // Missing attributes are not skipped: null is passed on to the setters.
    info.SetName(attributes.GetValue(Prefixed(prefix, "name").c_str()));
    info.SetComment(attributes.GetValue(Prefixed(prefix, "comment").c_str()));
    return true;
}

// Adds the items of a ';' list to the given set. A null target stands for the used names, which is
// how PreParseAction calls it; the handlers that create objects pass the exposed names.
void CSkinModelFactory::AddIdList(const char *list, ISkinModelExposure *target) {
    ISkinModelExposure &set = target ? *target : *m_usedNames;
    ForEachItem(list, [&](const char *item) { set.AddExposed(item); });
}

bool CSkinModelFactory::ReadLinkEnds(const Attributes &attributes, Core::CString &from, Core::CString &to) {
    const char *source = attributes.GetValue("from");
    const char *target = attributes.GetValue("to");
    // Both ends are written even when the method fails, with null turned into an empty string.
    from = source ? source : "";
    to = target ? target : "";
    if (!from.IsEmpty() && !to.IsEmpty())
        return true;
    // One missing end is named per message; if both are missing, it is "to".
    Log(Core::IMessageLog::kError, std::string(m_parser->GetCurrentElementName()) + ": invalid link, missing " +
                                       (to.IsEmpty() ? "to" : "from") + " attribute.");
    return false;
}

// Works like ReadLinkEnds, for connections whose ends have no direction in their names; if both
// are missing, the message names "id2".
bool CSkinModelFactory::ReadConnectionEnds(const Attributes &attributes, Core::CString &id1, Core::CString &id2) {
    const char *first = attributes.GetValue("id1");
    const char *second = attributes.GetValue("id2");
    id1 = first ? first : "";
    id2 = second ? second : "";
    if (!id1.IsEmpty() && !id2.IsEmpty())
        return true;
    Log(Core::IMessageLog::kError, std::string(m_parser->GetCurrentElementName()) + ": invalid connection, missing " +
                                       (id2.IsEmpty() ? "id2" : "id1") + " attribute.");
    return false;
}

// One body for parameter, curve and string links: the types to look up are taken from what
// GetSource and GetTarget return. The queued commands keep the address of the link, so it must
// still exist when they run.
template <class Link> bool CSkinModelFactory::BindLinkEnds(const Attributes &attributes, Link &link) {
    using Source = std::remove_pointer_t<decltype(link.GetSource(0))>;
    using Target = std::remove_pointer_t<decltype(link.GetTarget(0))>;
    link.SetTriggerOnModify(attributes.IsValueEqual("trigger_condition", "modify"));
    Core::CString from;
    Core::CString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    // Each id gets its own command: from="a;b" and to="c" queue two sources and one target.
    ForEachItem(from.GetCString(), [&](const char *id) {
        AddLinkCommand(new TConnectCommand<Link, Source>(Dictionary(), &link, &Link::AddSource, id));
    });
    ForEachItem(to.GetCString(), [&](const char *id) {
        AddLinkCommand(new TConnectCommand<Link, Target>(Dictionary(), &link, &Link::AddTarget, id));
    });
    // The result now depends on the enabled state alone; if that fails, the connections queued
    // above stay queued.
    return ApplyEnabledAttribute(link, attributes, nullptr);
}

// The template body is visible only in this source file, so these three overloads instantiate it
// for the link types that handlers elsewhere can use.
bool CSkinModelFactory::BindMultiLinkEnds(const Attributes &attributes, CMultipleCaptureParamLink &link) {
    return BindLinkEnds(attributes, link);
}

bool CSkinModelFactory::BindMultiLinkEnds(const Attributes &attributes, CMultipleCaptureCurveLink &link) {
    return BindLinkEnds(attributes, link);
}

bool CSkinModelFactory::BindMultiLinkEnds(const Attributes &attributes, CMultipleCaptureStringLink &link) {
    return BindLinkEnds(attributes, link);
}

// The two flags are independent and each needs the exact value "true". The id is not checked here,
// so callers make sure it is given, as BeginAction does.
void CSkinModelFactory::ApplyPersistentAndExposed(const char *id, const Attributes &attributes) {
    if (attributes.IsValueEqual("persistent", "true"))
        m_persistentIds->AddExposed(id);
    if (attributes.IsValueEqual("exposed", "true"))
        m_exposedNames->AddExposed(id);
}

} // namespace Wexel::AppEngine
