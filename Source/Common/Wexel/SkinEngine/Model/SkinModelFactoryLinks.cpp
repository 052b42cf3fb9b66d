// The link elements: links, multi-links and connections between objects of the model, created at
// once and connected to their ends by identifier when the model is built.
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Formula/FormulaBuilder.h"
#include "Wexel/DataModel/Objects/CaptureLinks.h"
#include "Wexel/DataModel/Objects/CaptureParamConnection.h"
#include "Wexel/DataModel/Objects/CaptureParamLink.h"
#include "Wexel/DataModel/Objects/CaptureParamToStringLink.h"
#include "Wexel/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Wexel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Wexel/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Model/StateParam.h"

#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

const char *const kInvalidLinkFormula = "Cannot create curve for link, invalid formula.";

// The law a link's "formula" gives, in its "variable" ("x" unless named); null when it does not
// parse.
Math::IFunction *CreateLinkLaw(const Containers::IConstNamedAttributes &attributes) {
    const char *variable = attributes.GetValue("variable");
    // The caller receives a plain pointer and must hand it on or free it. Only a missing
    // "variable" gives "x"; an empty one goes to the builder unchanged.
    return CFunctionFormulaBuilder::CreateFromFormula(attributes.GetValue("formula"), variable ? variable : "x");
}

// The operation that combines the curves of a multi-link, by its "mux_function"; null for any
// other text.
std::unique_ptr<CMultipleCaptureCurveLink::COperation> CreateCurveMuxOperation(const char *name) {
    // A null name is turned into an empty string first, because std::string cannot be built from
    // null; it then matches no operator and gives null.
    const std::string operation = name ? name : "";
    if (operation == "+")
        return std::make_unique<Math::CFunctionsSum>();
    if (operation == "-")
        return std::make_unique<Math::CFunctionsDifference>();
    if (operation == "/")
        return std::make_unique<Math::CFunctionsDivision>();
    if (operation == "*")
        return std::make_unique<Math::CFunctionsProduct>();
    return nullptr;
}

} // namespace

// Creates a link of the given type and queues its two connections. Source and Target are deduced
// from the link's own getters, which are named only inside decltype and never called, so each link
// type is connected to the kind of object it declares.
template <class Link> bool CSkinModelFactory::BeginLink(const Attributes &attributes, Link *&created) {
    using Source = std::remove_pointer_t<decltype(created->GetSource())>;
    using Target = std::remove_pointer_t<decltype(created->GetTarget())>;
    // Set first so that a caller never sees an uninitialised pointer; on failure it stays null and
    // must not be used.
    created = nullptr;
    Core::CString from;
    Core::CString to;
    // The ends are read before the link is created, so a refusal here leaves nothing behind in the
    // model.
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    auto *link = new Link();
    m_ownModel->AddDisconnectAndPause(*link, true);
    // The source is queued before the target. Both commands hold the plain link pointer and look
    // their object up by identifier when they run.
    AddLinkCommand(new TConnectCommand<Link, Source>(Dictionary(), link, &Link::Connect, from.GetCString()));
    AddLinkCommand(new TConnectCommand<Link, Target>(Dictionary(), link, &Link::SetTarget, to.GetCString()));
    // Any other text, or no attribute at all, turns this off.
    link->SetTriggerOnModify(attributes.IsValueEqual("trigger_condition", "modify"));
    created = link;
    return true;
}

// Ends an element that has a "mode": it passes on an earlier failure and otherwise publishes the
// mode as a state parameter if the attributes give it an identifier. The create callback is called
// only in that last case, so no wrapper is made without a place to go.
bool CSkinModelFactory::PublishDiffMode(
    const Attributes &attributes, bool result, bool diff,
    std::function<DataModel::TICaptureObjectWrapper<double, StateInfo> *(const DataModel::Objects::CParamInfo &)>
        create) {
    if (!result)
        return false;
    const std::string id = StateId(attributes, "mode");
    if (id.empty())
        return true;
    // The mode is a Boolean from 0 to 1 whose texts are "normal;diff", so a link with mode "diff"
    // starts at 1 and one without starts at 0.
    return AddStateParam(
        id, create(StateParamInfo(id.c_str(), ParamType::Boolean, 0, 1, diff ? 1 : 0, "normal;diff", nullptr)));
}

bool CSkinModelFactory::BeginParamLink(const Attributes &attributes) {
    CCaptureParamLink *link;
    if (!BeginLink(attributes, link))
        return false;
    const bool diff = attributes.IsValueEqual("mode", "diff");
    link->SetDiff(diff);
    bool result = true;
    // The presence of "formula" decides, not its success: an invalid formula makes the element
    // fail and does not fall back to response_curve.
    if (attributes.GetValue("formula")) {
        if (Math::IFunction *law = CreateLinkLaw(attributes)) {
            link->SetLawFunction(law, true);
        } else {
            Log(Core::IMessageLog::kError, kInvalidLinkFormula);
            result = false;
        }
    } else {
        link->SetLaw(attributes.GetLinkLaw("response_curve"));
    }
    // The call stands to the left of && on purpose. With result first, an invalid formula would
    // stop the reverse and enabled attributes from being applied.
    result = ApplyReverseAttribute(*link, attributes, nullptr) && result;
    result = ApplyEnabledAttribute(*link, attributes, nullptr) && result;
    link->SetNormalized(attributes.IsValueEqual("normalized", "true"));
    // The pointer is captured by value, since the local variable is gone once this method returns
    // while the accessors inside the wrapper go on using the link.
    return PublishDiffMode(attributes, result, diff, [link](const CParamInfo &info) {
        return CreateStateParam<CCaptureParamLink, bool>(
            *link, [](CCaptureParamLink &owner) { return owner.IsDiff(); },
            [](CCaptureParamLink &owner, bool diff) { owner.SetDiff(diff); }, nullptr, info);
    });
}

bool CSkinModelFactory::BeginParamToStringLink(const Attributes &attributes) {
    CCaptureParamToStringLink *link;
    if (!BeginLink(attributes, link))
        return false;
    // Evaluated on its own line so that the value format is applied to the converter even when the
    // enabled attribute is bad.
    const bool enabled = ApplyEnabledAttribute(*link, attributes, nullptr);
    return ApplyValueFormat(link->GetConverter(), attributes) && enabled;
}

bool CSkinModelFactory::BeginCurveLink(const Attributes &attributes) {
    CCaptureCurveLink *link;
    // Here the short circuit is needed: when BeginLink fails, link is null and must not be
    // dereferenced. The surface, string and property links below rely on the same order.
    return BeginLink(attributes, link) && ApplyEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::BeginSurfaceLink(const Attributes &attributes) {
    CCaptureSurfaceLink *link;
    return BeginLink(attributes, link) && ApplyEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::BeginStringLink(const Attributes &attributes) {
    CCaptureStringLink *link;
    return BeginLink(attributes, link) && ApplyEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::BeginPropertyLink(const Attributes &attributes) {
    CCaptureCustomPropertyLink *link;
    return BeginLink(attributes, link) && ApplyEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::BeginParamMultiLink(const Attributes &attributes) {
    // Unlike in BeginLink, the link is created and given to the model before its ends are read. If
    // binding them fails, the rest is still set up and the failure is reported only at the end.
    auto *link = new CMultipleCaptureParamLink();
    m_ownModel->AddDisconnectAndPause(*link, true);
    bool result = BindMultiLinkEnds(attributes, *link);
    if (attributes.GetValue("formula")) {
        if (Math::IFunction *law = CreateLinkLaw(attributes)) {
            link->SetLawFunction(law, true);
        } else {
            Log(Core::IMessageLog::kError, kInvalidLinkFormula);
            result = false;
        }
    } else {
        link->SetLaw(attributes.GetLinkLaw("response_curve"));
    }
    link->SetMuxFunction(GetMuxFunction(attributes.GetValue("mux_function")));
    link->SetNormalized(attributes.IsValueEqual("normalized", "true"));
    result = ApplyReverseAttribute(*link, attributes, nullptr) && result;
    // The flag is separate from the value because 0 is a valid threshold: trigger_min "0" switches
    // the lower limit on at 0, while a missing attribute leaves it unset.
    if (attributes.GetValue("trigger_min")) {
        link->SetTriggerMin(attributes.GetFloatValue("trigger_min", 0));
        link->SetUseTriggerMin(true);
    }
    if (attributes.GetValue("trigger_max")) {
        link->SetTriggerMax(attributes.GetFloatValue("trigger_max", 0));
        link->SetUseTriggerMax(true);
    }
    return result;
}

bool CSkinModelFactory::BeginCurveMultiLink(const Attributes &attributes) {
    auto *link = new CMultipleCaptureCurveLink();
    m_ownModel->AddDisconnectAndPause(*link, true);
    const bool result = BindMultiLinkEnds(attributes, *link);
    // A missing or unknown mux_function leaves the link with the operation it was constructed with
    // and does not make the element fail.
    if (std::unique_ptr<CMultipleCaptureCurveLink::COperation> operation =
            CreateCurveMuxOperation(attributes.GetValue("mux_function")))
        link->SetOperation(*operation);
    return result;
}

bool CSkinModelFactory::BeginStringMultiLink(const Attributes &attributes) {
    auto *link = new CMultipleCaptureStringLink();
    m_ownModel->AddDisconnectAndPause(*link, true);
    const bool result = BindMultiLinkEnds(attributes, *link);
    link->SetSeparator(attributes.GetValue("separator"));
    return result;
}

bool CSkinModelFactory::BeginParamConnection(const Attributes &attributes) {
    Core::CString id1;
    Core::CString id2;
    // As with simple links, missing ends are refused before anything is created.
    if (!ReadConnectionEnds(attributes, id1, id2))
        return false;
    auto *connection = new CCaptureParamConnection();
    m_ownModel->AddDisconnectAndPause(*connection, true);
    // Both ends are parameters of the same type with a setter each, in place of a source and a
    // target, so BeginLink cannot be used here.
    AddLinkCommand(new TConnectCommand<CCaptureParamConnection, ICaptureParam>(
        Dictionary(), connection, &CCaptureParamConnection::SetFirstParam, id1.GetCString()));
    AddLinkCommand(new TConnectCommand<CCaptureParamConnection, ICaptureParam>(
        Dictionary(), connection, &CCaptureParamConnection::SetSecondParam, id2.GetCString()));
    connection->SetLaw(attributes.GetLinkLaw("response_curve"));
    const bool diff = attributes.IsValueEqual("mode", "diff");
    connection->SetDiff(diff);
    // The constraint is on unless the attribute is exactly "false", whereas normalized and diff
    // are off unless asked for.
    connection->SetConstraint(!attributes.IsValueEqual("constraint", "false"));
    bool result = ApplyReverseAttribute(*connection, attributes, nullptr);
    // The enabled attribute is applied even if the reverse one failed, and either failure keeps
    // PublishDiffMode from publishing the mode.
    result = ApplyEnabledAttribute(*connection, attributes, nullptr) && result;
    connection->SetNormalized(attributes.IsValueEqual("normalized", "true"));
    return PublishDiffMode(attributes, result, diff, [connection](const CParamInfo &info) {
        return CreateStateParam<CCaptureParamConnection, bool>(
            *connection, [](CCaptureParamConnection &owner) { return owner.IsDiff(); },
            [](CCaptureParamConnection &owner, bool diff) { owner.SetDiff(diff); }, nullptr, info);
    });
}

} // namespace Wexel::AppEngine
