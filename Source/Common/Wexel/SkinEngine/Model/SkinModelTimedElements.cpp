// The elements of objects that run on the skin model's timers: the animated link, the animator,
// and the curves and surfaces that record their source over time.
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/CaptureParamAnimation.h"
#include "Wexel/DataModel/Objects/CaptureParamTimeLink.h"
#include "Wexel/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"
#include "Wexel/DataModel/Objects/CurveFromParamOverTime.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Model/StateParam.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <string>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// Gives null for a missing and for an empty id alike, so the handlers below test just one case.
const char *ElementIdOf(const Containers::IConstNamedAttributes &attributes) {
    const char *id = attributes.GetValue("id");
    return id && *id ? id : nullptr;
}

} // namespace

// Binds each element name to its handler. Only start handlers are added, so each object is set up
// entirely from the attributes of its opening tag. The parser must already exist.
void CSkinModelFactory::RegisterTimedElementHandlers() {
    m_parser->AddStartHandler("PARAM_ANIMATED_LINK", this, &CSkinModelFactory::BeginParamAnimatedLink);
    m_parser->AddStartHandler("CURVE_FROM_PARAM_OVER_TIME", this, &CSkinModelFactory::BeginCurveFromParamOverTime);
    m_parser->AddStartHandler("SURFACE_FROM_CURVE_OVER_TIME", this, &CSkinModelFactory::BeginSurfaceFromCurveOverTime);
    m_parser->AddStartHandler("PARAM_ANIMATOR", this, &CSkinModelFactory::BeginParamAnimator);
}

// The link has no id of its own: it is neither checked with IsUsed nor registered by name, and is
// known to the model only through the disconnect and pause list.
bool CSkinModelFactory::BeginParamAnimatedLink(const Attributes &attributes) {
    Core::CString from;
    Core::CString to;
    // Both ends are read before anything is created, so a failure here leaves no half-made link
    // behind.
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    // Source and target start as null and are supplied by the two link commands below.
    auto *link = new CCaptureParamTimeLink(m_ownModel->GetTimerProvider(), nullptr, nullptr);
    m_ownModel->AddDisconnectAndPause(*link, true);
    AddLinkCommand(new TConnectCommand<CCaptureParamTimeLink, IConstCaptureParam>(
        Dictionary(), link, [](CCaptureParamTimeLink &to, IConstCaptureParam *source) { to.Connect(source); },
        from.GetCString()));
    // The target is asked for as a writable ICaptureParam, while the source above needs only the
    // read-only interface.
    AddLinkCommand(new TConnectCommand<CCaptureParamTimeLink, ICaptureParam>(
        Dictionary(), link, &CCaptureParamTimeLink::SetTarget, to.GetCString()));
    // Only the text "modify" turns this on.
    link->SetTriggerOnModify(attributes.IsValueEqual("trigger_condition", "modify"));
    // Kept for the return value, so a bad refresh time does not stop the duration and the enabled
    // switch from being applied.
    const bool refreshed = ApplyRefreshTimeAttribute(*link, attributes, nullptr);
    // -1 stands for "not given" and leaves the link's own duration in place; a written -1 has the
    // same effect.
    const int duration = attributes.GetIntValue("duration_ms", -1);
    if (duration != -1)
        link->SetDuration(duration);
    // The call stands left of && on purpose: the enabled attribute is applied even when the
    // refresh time failed.
    return ApplyEnabledAttribute(*link, attributes, nullptr) && refreshed;
}

// The "paused" switch of an object that records over time, published when used.
template <class Recorder> bool CSkinModelFactory::PublishPaused(const Attributes &attributes, Recorder &recorder) {
    // No state identifier means that nothing is to be published, which counts as success.
    const std::string id = StateId(attributes, "paused");
    if (id.empty())
        return true;
    // Maps the switch to a number: 0 is "running", 1 is "paused". The default is the recorder's
    // state at this moment, so callers must set it first; paused="true" then gives a default of 1.
    // The callbacks work on the recorder itself, which has to outlive the parameter.
    return AddStateParam(id, CreateStateParam<Recorder, bool>(
                                 recorder, [](Recorder &owner) { return owner.IsPaused(); },
                                 [](Recorder &owner, bool paused) { owner.SetPaused(paused); }, nullptr,
                                 StateParamInfo(id.c_str(), ParamType::Boolean, 0, 1, recorder.IsPaused() ? 1 : 0,
                                                "running;paused", nullptr)));
}

// Sets up the recorder fully before registering it, then queues the link to its source and
// publishes the pause switch last.
bool CSkinModelFactory::BeginCurveFromParamOverTime(const Attributes &attributes) {
    const char *id = ElementIdOf(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create curve, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    // Records from the model's "not found" parameter until the link command connects the one named
    // by param_id.
    auto *curve = new CCurveFromParamOverTime(&m_ownModel->GetParamNotFound(), m_ownModel->GetTimerProvider());
    // Without the attribute the recording spans 5000 ms, five seconds.
    curve->SetDuration(attributes.GetIntValue("duration_ms", 5000));
    const bool refreshed = ApplyRefreshTimeAttribute(*curve, attributes, nullptr);
    curve->GetInfoRecord().SetComment(attributes.GetValue("comment"));
    curve->GetInfoRecord().SetName(attributes.GetValue("name"));
    // Must come before PublishPaused, which takes the current state as the default of the
    // published parameter.
    curve->SetPaused(attributes.IsValueEqual("paused", "true"));
    if (!m_ownModel->AddConstCurveWrapper(id, curve, m_usedNames, 1))
        return false;
    ApplyPersistentAndExposed(id, attributes);
    AddLinkCommand(new TConnectByRefCommand<CCurveFromParamOverTime, IConstCaptureParam>(
        Dictionary(), curve, [](CCurveFromParamOverTime &to, IConstCaptureParam &param) { to.Connect(&param); },
        attributes.GetValue("param_id")));
    // After a bad refresh time the pause parameter is not published, though the curve stays
    // registered and its link stays queued.
    return refreshed && PublishPaused(attributes, *curve);
}

// The counterpart of the curve recorder, one dimension up: the source is a curve, and its course
// over time forms the surface.
bool CSkinModelFactory::BeginSurfaceFromCurveOverTime(const Attributes &attributes) {
    const char *id = ElementIdOf(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create surface, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    // The "not found" curve is the source until the link command below connects the one named by
    // curve_id.
    auto *surface =
        new CCaptureSurfaceFromCurveOverTime(&m_ownModel->GetCurveNotFound(), m_ownModel->GetTimerProvider());
    surface->SetDuration(attributes.GetIntValue("duration_ms", 5000));
    const bool refreshed = ApplyRefreshTimeAttribute(*surface, attributes, nullptr);
    surface->GetInfoRecord().SetComment(attributes.GetValue("comment"));
    surface->GetInfoRecord().SetName(attributes.GetValue("name"));
    surface->SetPaused(attributes.IsValueEqual("paused", "true"));
    if (!m_ownModel->AddConstSurfaceWrapper(id, surface, m_usedNames, 1))
        return false;
    ApplyPersistentAndExposed(id, attributes);
    AddLinkCommand(new TConnectByRefCommand<CCaptureSurfaceFromCurveOverTime, IConstCaptureCurve>(
        Dictionary(), surface,
        [](CCaptureSurfaceFromCurveOverTime &to, IConstCaptureCurve &curve) { to.Connect(&curve); },
        attributes.GetValue("curve_id")));
    // The refresh result is tested first, so a failure there also leaves out the pause parameter.
    return refreshed && PublishPaused(attributes, *surface);
}

// The animator is itself a parameter with an id and drives another one, so both identifiers are
// required before anything is created.
bool CSkinModelFactory::BeginParamAnimator(const Attributes &attributes) {
    const char *id = ElementIdOf(attributes);
    const char *param = attributes.GetValue("param_id");
    if (!id || !param || !*param) {
        Log(Core::IMessageLog::kError, "Cannot create parameter animator, id or param_id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    // The target is null at first; the link command passes the parameter named by param_id to
    // Connect.
    auto *animator = new CCaptureParamAnimation(m_ownModel->GetTimerProvider(), nullptr);
    // Registration comes first: if it fails, neither the pause list nor a link command gets to
    // hold the animator.
    if (!m_ownModel->AddParamWrapper(id, animator, m_usedNames, 1))
        return false;
    ApplyPersistentAndExposed(id, attributes);
    m_ownModel->AddDisconnectAndPause(*animator, false);
    AddLinkCommand(new TConnectByRefCommand<CCaptureParamAnimation, ICaptureParam>(
        Dictionary(), animator, &CCaptureParamAnimation::Connect, param));
    // Refresh time and enabled state are read into separate results, so both are applied even if
    // the first one fails.
    const bool refreshed = ApplyRefreshTimeAttribute(*animator, attributes, nullptr);
    const bool enabled = ApplyEnabledAttribute(*animator, attributes, nullptr);
    // As with the animated link, -1 means that the animator keeps its own duration.
    const int duration = attributes.GetIntValue("duration_ms", -1);
    if (duration != -1)
        animator->SetDuration(duration);
    return refreshed && enabled;
}

} // namespace Wexel::AppEngine
