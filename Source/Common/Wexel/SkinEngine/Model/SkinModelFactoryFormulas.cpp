// The formula elements: parameters, curves and surfaces whose value is a formula over other
// objects of the model, bound to them by name when the model is built.
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// The names a formula refers to, by kind, in the order the formula lists them.
struct CFormulaNames {
    std::vector<std::string> params;
    std::vector<std::string> curves;
    std::vector<std::string> surfaces;
};

std::vector<std::string> Names(Containers::IConstValueIterator<const char *> *iterator) {
    // The iterator is handed over by the caller and freed here. A null one gives an empty list, so
    // a formula without names of some kind needs no special case.
    std::unique_ptr<Containers::IConstValueIterator<const char *>> owned(iterator);
    std::vector<std::string> names;
    if (owned)
        for (owned->Reset(); !owned->IsDone(); owned->Next())
            names.emplace_back(owned->GetValue());
    return names;
}

template <class F> CFormulaNames NamesOf(const Math::TIParametrizedFunction<F> &function) {
    // The braces fill CFormulaNames by position, so this order must match the order of its fields:
    // constants go to params, then curves, then surfaces.
    return {Names(function.GetConstantParameterNames()), Names(function.GetCurveParameterNames()),
            Names(function.GetSurfaceParameterNames())};
}

const char *ElementIdIn(const Containers::IConstNamedAttributes &attributes) {
    const char *id = attributes.GetValue("id");
    // Missing and empty identifiers both become null, which leaves callers a single test.
    return id && *id ? id : nullptr;
}

const char *Named(const Containers::IConstNamedAttributes &attributes, const char *name, const char *otherwise) {
    const char *value = attributes.GetValue(name);
    // Only a missing attribute takes the fallback; an empty value is passed on to the formula
    // builder.
    return value ? value : otherwise;
}

} // namespace

template <class Object>
void CSkinModelFactory::QueueFormulaVariables(Object &object, const std::vector<std::string> &params,
                                              const std::vector<std::string> &curves,
                                              const std::vector<std::string> &surfaces) {
    // One command is queued per listed name, and each kind has its own connect method and object
    // type. Nothing is looked up now. The commands hold a plain pointer to the object, so call
    // this only for an object the model has accepted.
    for (const std::string &name : params)
        AddLinkCommand(new TConnectByRefWithIdCommand<Object, IConstCaptureParam>(
            Dictionary(), &object, &Object::ConnectParamVariable, name.c_str(), nullptr));
    for (const std::string &name : curves)
        AddLinkCommand(new TConnectByRefWithIdCommand<Object, IConstCaptureCurve>(
            Dictionary(), &object, &Object::ConnectCurveVariable, name.c_str(), nullptr));
    for (const std::string &name : surfaces)
        AddLinkCommand(new TConnectByRefWithIdCommand<Object, IConstCaptureSurface>(
            Dictionary(), &object, &Object::ConnectSurfaceVariable, name.c_str(), nullptr));
}

// The condition of an ACTION_TRIGGER is a formula parameter too.
template void CSkinModelFactory::QueueFormulaVariables<CParametrizedCaptureParam>(CParametrizedCaptureParam &,
                                                                                  const std::vector<std::string> &,
                                                                                  const std::vector<std::string> &,
                                                                                  const std::vector<std::string> &);

bool CSkinModelFactory::BeginFormulaParam(const Attributes &attributes) {
    const char *id = ElementIdIn(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create param, id field is empty.");
        return false;
    }
    // The formula is parsed before the use check below, so a broken formula is reported even for a
    // parameter nothing refers to.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
        TParametrizedFunctionFormulaBuilder<Math::IConstant>::CreateFromFormula(attributes.GetValue("formula")));
    if (!formula) {
        Log(Core::IMessageLog::kError, "Cannot create param, invalid formula.");
        return false;
    }
    // An unused parameter is valid but is not created, so this is success and not a refusal.
    if (!IsUsed(id))
        return true;
    // The names must be copied out before release() on the next line, after which the formula
    // pointer is null.
    const CFormulaNames names = NamesOf(*formula);
    auto *param = new CParametrizedCaptureParam(formula.release());
    // The outcome is held back until the end: a bad attribute makes the element fail, yet the
    // parameter is still registered and connected, so elements that refer to it can find it.
    const bool applied = ApplyParamInfoAttributes(param->GetInfoRecord(), attributes, nullptr);
    const bool registered = m_ownModel->AddConstParamWrapper(id, param, m_usedNames, 1);
    // After a refusal no link commands may be queued, since they would hold a pointer to an object
    // the model did not take.
    if (registered) {
        ApplyPersistentAndExposed(id, attributes);
        QueueFormulaVariables(*param, names.params, names.curves, names.surfaces);
    }
    return applied && registered;
}

bool CSkinModelFactory::BeginFormulaCurve(const Attributes &attributes) {
    const char *id = ElementIdIn(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create curve, id field is empty.");
        return false;
    }
    // The "variable" attribute names the curve's argument. With variable "t", the formula "t*2" is
    // a function of t; a name other than the argument is left to be connected to another object.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
        CParametrizedFunctionFormulaBuilder::CreateFromFormula(attributes.GetValue("formula"),
                                                               Named(attributes, "variable", "x")));
    if (!formula) {
        Log(Core::IMessageLog::kError, "Cannot create curve, invalid formula.");
        return false;
    }
    // As for parameters, the formula has already been checked by now, so skipping an unused curve
    // hides no formula error.
    if (!IsUsed(id))
        return true;
    const CFormulaNames names = NamesOf(*formula);
    auto *curve = new CParametrizedCaptureCurve(formula.release());
    CCurveInfo &info = curve->GetInfoRecord();
    // Each axis result has its own variable so that both calls run. Joined directly with &&, a
    // failure on the x axis would leave the y axis without its attributes.
    const bool x = ApplyParamInfoAttributes(info.GetXAxisRecord(), attributes, "x_");
    const bool y = ApplyParamInfoAttributes(info.GetYAxisRecord(), attributes, "y_");
    const bool registered = m_ownModel->AddConstCurveWrapper(id, curve, m_usedNames, 1);
    if (registered) {
        ApplyPersistentAndExposed(id, attributes);
        QueueFormulaVariables(*curve, names.params, names.curves, names.surfaces);
    }
    // Registration alone is not enough: the curve may be in the model and connected while a bad
    // axis attribute still makes the element fail.
    return x && y && registered;
}

bool CSkinModelFactory::BeginFormulaSurface(const Attributes &attributes) {
    const char *id = ElementIdIn(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create surface, id field is empty.");
        return false;
    }
    // A surface has two arguments, named separately and defaulting to "x" and "y". Both names are
    // needed at parse time to tell the arguments from references to other objects.
    std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(
        CParametrizedBinaryFunctionFormulaBuilder::CreateFromFormula(attributes.GetValue("formula"),
                                                                     Named(attributes, "x_variable", "x"),
                                                                     Named(attributes, "y_variable", "y")));
    if (!formula) {
        Log(Core::IMessageLog::kError, "Cannot create surface, invalid formula.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    // Taken while formula still owns the function; the surface takes it over on the next line.
    const CFormulaNames names = NamesOf(*formula);
    auto *surface = new CParametrizedCaptureSurface(formula.release());
    CSurfaceInfo &info = surface->GetInfoRecord();
    // The prefixes let one element describe three axes with the same set of attributes, and all
    // three calls run even if an earlier one fails.
    const bool x = ApplyParamInfoAttributes(info.GetXAxisRecord(), attributes, "x_");
    const bool y = ApplyParamInfoAttributes(info.GetYAxisRecord(), attributes, "y_");
    const bool z = ApplyParamInfoAttributes(info.GetZAxisRecord(), attributes, "z_");
    const bool registered = m_ownModel->AddConstSurfaceWrapper(id, surface, m_usedNames, 1);
    // The names collected above are used only here, so a surface that was refused leaves no
    // connection waiting for it.
    if (registered) {
        ApplyPersistentAndExposed(id, attributes);
        QueueFormulaVariables(*surface, names.params, names.curves, names.surfaces);
    }
    return x && y && z && registered;
}

} // namespace Wexel::AppEngine
