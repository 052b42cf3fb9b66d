// The binding operations of the elements handler: widgets connected to model objects by the
// identifiers their attributes name.
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <string>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// Builds the attribute name to look up: prefix "x_" and name "param_id" give "x_param_id", and a
// null prefix leaves "param_id". Only the prefix may be null.
std::string Prefixed(const char *prefix, const char *name) {
    return std::string(prefix ? prefix : "") + name;
}

} // namespace

void CSkinUIElementsHandler::BindParam(Core::TIConnect<ICaptureParam> &target, const Attributes &attributes,
                                       const char *prefix) {
    // The string made by Prefixed lives until the end of the whole Bind statement, so the pointer
    // from c_str() is still valid while GetValue reads it. The lookup yields the writable
    // parameter, unlike GetConstParam below.
    Bind(target, &Core::TIConnect<ICaptureParam>::Connect, &IConstAppObjectsDictionary::GetParam,
         attributes.GetValue(Prefixed(prefix, "param_id").c_str()), GetSkinModel().GetParamNotFound());
}

void CSkinUIElementsHandler::BindConstParam(Core::TIConnect<IConstCaptureParam> &target, const Attributes &attributes) {
    // The reference turns the model's fallback parameter into the const interface, the one the
    // target connects through. This binding takes no prefix, so an element can name just one such
    // parameter, in "param_id".
    IConstCaptureParam &notFound = GetSkinModel().GetParamNotFound();
    Bind(target, &Core::TIConnect<IConstCaptureParam>::Connect, &IConstAppObjectsDictionary::GetConstParam,
         attributes.GetValue("param_id"), notFound);
}

void CSkinUIElementsHandler::BindConstCurve(Core::TIConnect<IConstCaptureCurve> &target, const Attributes &attributes,
                                            const char *prefix) {
    // Typed as the const interface for the same reason as in BindConstParam. The prefix lets one
    // element bind several curves, each from its own attribute.
    IConstCaptureCurve &notFound = GetSkinModel().GetCurveNotFound();
    Bind(target, &Core::TIConnect<IConstCaptureCurve>::Connect, &IConstAppObjectsDictionary::GetConstCurve,
         attributes.GetValue(Prefixed(prefix, "curve_id").c_str()), notFound);
}

void CSkinUIElementsHandler::BindConstSurface(Core::TIConnect<IConstCaptureSurface> &target,
                                              const Attributes &attributes) {
    IConstCaptureSurface &notFound = GetSkinModel().GetSurfaceNotFound();
    Bind(target, &Core::TIConnect<IConstCaptureSurface>::Connect, &IConstAppObjectsDictionary::GetConstSurface,
         attributes.GetValue("surface_id"), notFound);
}

void CSkinUIElementsHandler::BindConstString(Core::TIConnect<IConstCaptureString> &target, const Attributes &attributes,
                                             const char *prefix) {
    IConstCaptureString &notFound = GetSkinModel().GetStringNotFound();
    Bind(target, &Core::TIConnect<IConstCaptureString>::Connect, &IConstAppObjectsDictionary::GetConstString,
         attributes.GetValue(Prefixed(prefix, "string_id").c_str()), notFound);
}

void CSkinUIElementsHandler::BindString(Core::TIConnect<ICaptureString> &target, const Attributes &attributes,
                                        const char *prefix) {
    // Needs no const reference first: the target is connected through the writable interface. It
    // reads the same attribute name as BindConstString, so with equal prefixes both bind to the
    // same identifier.
    Bind(target, &Core::TIConnect<ICaptureString>::Connect, &IConstAppObjectsDictionary::GetString,
         attributes.GetValue(Prefixed(prefix, "string_id").c_str()), GetSkinModel().GetStringNotFound());
}

void CSkinUIElementsHandler::BindParamInfo(DataModel::Controls::CParamViewerConfig &config,
                                           const Attributes &attributes, const char *prefix) {
    // The fallback is the info of the model's fallback parameter, not an object of its own. The
    // receiver differs too: the config takes the info through SetParamInfo, where the other
    // bindings use Connect.
    const IConstParamInfo &notFound = GetSkinModel().GetParamNotFound().GetInfo();
    Bind(config, &DataModel::Controls::CParamViewerConfig::SetParamInfo, &IConstAppObjectsDictionary::GetParamInfo,
         attributes.GetValue(Prefixed(prefix, "param_info_id").c_str()), notFound);
}

void CSkinUIElementsHandler::BindAction(Core::TIConnect<IConstAction> &target, const Attributes &attributes) {
    // "action" wins over "action_id", which is read only when the first lookup gives null. An
    // "action" that is present but empty still wins, since the test is for null and not for
    // length.
    const char *id = attributes.GetValue("action");
    // The model's default action does nothing; the binding's target runs it through the same
    // interface as any other action.
    auto &notFound = const_cast<IConstAction &>(GetSkinModel().GetActionNotFound());
    Bind(target, &Core::TIConnect<IConstAction>::Connect, &IConstAppObjectsDictionary::GetAction,
         id ? id : attributes.GetValue("action_id"), notFound);
}

} // namespace Wexel::AppEngine
