// The elements that create plain objects: parameters, curves, surfaces, strings, custom
// properties, groups, value parameters, and the lists of persistent and exposed identifiers.
#include "Wexel/Core/Containers/StringTokenizer.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCurveValueParam.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/CaptureSurfaceValueParam.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/ObjectsGroup.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <string>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// Keeps one listener on one event provider until disconnected: the script of a parameter's
// "on_value_changed_script" on the parameter's value changes.
class CEventConnector : public Core::IDisconnect {
public:
    // Registers the command at once, so creating the connector already starts the notifications;
    // no separate connect call follows.
    CEventConnector(Core::IEventProvider &provider, Core::ICommand &command)
        : m_provider(provider), m_command(command) {
        m_provider.AddListener(m_command);
    }
    // Uses the same provider and command pair as the constructor, so exactly the listener added
    // there is taken off.
    void Disconnect() override { m_provider.RemoveListener(m_command); }

private:
    // Both are references to objects held elsewhere. The provider and the command must stay alive
    // until Disconnect has run.
    Core::IEventProvider &m_provider;
    Core::ICommand &m_command;
};

// The element's non-empty "id", or null.
const char *ElementId(const Containers::IConstNamedAttributes &attributes) {
    // An element written with id="" is treated like one without the attribute, so callers need
    // just one null test.
    const char *id = attributes.GetValue("id");
    return id && *id ? id : nullptr;
}

} // namespace

// Builds the parameter in a fixed order: description from the attributes, initial value,
// registration in the model, identifier lists, and last the optional change script.
bool CSkinModelFactory::BeginParam(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create parameter, id field is empty.");
        return false;
    }
    // An identifier that is not used is skipped and reported as success, so leaving an object out
    // does not count as an error in the skin.
    if (!IsUsed(id))
        return true;
    auto *param = new CCaptureParam();
    // The result is kept instead of returned at once: a parameter with a bad attribute is still
    // registered under its id, and the failure is reported afterwards.
    const bool applied = ApplyParamInfoAttributes(param->GetInfoRecord(), attributes, nullptr);
    // Has to follow the attributes, because the default is read from the record they have just
    // filled.
    param->SetValue(param->GetInfo().GetDefault());
    if (!m_ownModel->AddParam(id, param, m_usedNames, 1))
        return false;
    ApplyPersistentAndExposed(id, attributes);
    if (!applied)
        return false;
    // In a precompile pass the parameter itself is still created, but no script engine is
    // requested and no command is made.
    const char *script = attributes.GetValue("on_value_changed_script");
    if (!script || m_preCompile)
        return true;
    // Without an engine the parameter stays usable and the element succeeds; only its script is
    // left out.
    IAppScriptEngine *engine = GetOrCreateScriptEngine();
    if (!engine)
        return true;
    Core::ICommand *command =
        engine->CreateScriptCommand(script, id, m_parser->GetCurrentFileName(), m_parser->GetCurrentLineNumber() - 1);
    if (command) {
        // The model takes charge of the command here, since the connector below keeps only a
        // reference to it.
        m_ownModel->AddOwnedObject(CoreUtilities::MakeDestroyAdapter(command));
        // The listener is attached after the default was set above, so that first SetValue does
        // not run the script.
        m_ownModel->AddDisconnect(*new CEventConnector(param->GetValueChangedEventProvider(), *command), true);
    }
    return true;
}

// Fills two axis records from one element by prefix: the attributes starting with "x_" describe
// the input axis, those with "y_" the value axis.
bool CSkinModelFactory::BeginCurve(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create curve, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    auto *curve = new CCaptureCurve();
    CCurveInfo &info = curve->GetInfoRecord();
    // Each axis is read into its own result, so a failure on x does not keep y from being read, as
    // a single && expression would.
    const bool x = ApplyParamInfoAttributes(info.GetXAxisRecord(), attributes, "x_");
    const bool y = ApplyParamInfoAttributes(info.GetYAxisRecord(), attributes, "y_");
    // Until something else sets it, the curve is flat at the y default: with a default of 0.5 it
    // yields 0.5 at every x. The y axis must be read before this.
    curve->SetValue(Math::CConstantFunction(info.GetYAxis().GetDefault()));
    // A failed registration is reported only at the end, after the identifier lists have been
    // updated.
    const bool registered = m_ownModel->AddCurve(id, curve, m_usedNames, 1);
    ApplyPersistentAndExposed(id, attributes);
    return x && y && registered;
}

// Works like BeginCurve with a third axis: x and y are the inputs, and z describes the resulting
// value.
bool CSkinModelFactory::BeginSurface(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create surface, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    auto *surface = new CCaptureSurface();
    CSurfaceInfo &info = surface->GetInfoRecord();
    const bool x = ApplyParamInfoAttributes(info.GetXAxisRecord(), attributes, "x_");
    const bool y = ApplyParamInfoAttributes(info.GetYAxisRecord(), attributes, "y_");
    const bool z = ApplyParamInfoAttributes(info.GetZAxisRecord(), attributes, "z_");
    // Starts as a plane at the z default, the same value for every pair of x and y, so the z axis
    // must be read first.
    surface->SetValue(Math::CConstantBinaryFunction(info.GetZAxis().GetDefault()));
    const bool registered = m_ownModel->AddSurface(id, surface, m_usedNames, 1);
    ApplyPersistentAndExposed(id, attributes);
    return x && y && z && registered;
}

// The text comes from the "default" attribute; name and comment are read without a prefix.
bool CSkinModelFactory::BeginString(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create string, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    auto *text = new CCaptureString();
    text->GetInfoRecord().SetDefaultValue(attributes.GetValue("default"));
    ApplyNameAndComment(text->GetInfoRecord(), attributes, nullptr);
    // Reads the default back from the record instead of using the attribute again, so the current
    // text and the recorded default start out the same.
    text->SetValue(text->GetInfo().GetDefaultValue());
    m_ownModel->AddString(id, text, m_usedNames, 1);
    ApplyPersistentAndExposed(id, attributes);
    return true;
}

// Sets only the description. Unlike the parameter and string elements, it gives the new object no
// initial value.
bool CSkinModelFactory::BeginProperty(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create property, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    auto *property = new CCaptureCustomProperty();
    ApplyNameAndComment(property->GetInfoRecord(), attributes, nullptr);
    m_ownModel->AddCustomProperty(id, property, m_usedNames, 1);
    ApplyPersistentAndExposed(id, attributes);
    return true;
}

// Pairs two ';' lists by position: object_ids "a;b;c" with object_aliases "x;y" gives a the alias
// x, b the alias y, and c none.
bool CSkinModelFactory::BeginGroup(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create group, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    auto *group = new CObjectsGroup();
    ApplyNameAndComment(group->GetInfo(), attributes, nullptr);
    bool result = true;
    const Core::CString ids(attributes.GetValue("object_ids"));
    const Core::CString aliases(attributes.GetValue("object_aliases"));
    CoreUtilities::CStringTokenizer members(ids, ';');
    CoreUtilities::CStringTokenizer names(aliases, ';');
    // The alias list is stepped by hand inside the loop over the members, so it has to be set to
    // its start separately.
    names.First();
    for (members.First(); !members.IsDone(); members.Next()) {
        bool aliased = false;
        std::string alias;
        // Running out of aliases is no error: the remaining members are linked with a null alias.
        if (!names.IsDone()) {
            alias = names.GetCurrent().GetCString();
            names.Next();
            aliased = !alias.empty();
            // An empty alias makes the element fail, but the loop goes on: this member is linked
            // without an alias and the later ones keep their own.
            if (!aliased) {
                Log(Core::IMessageLog::kError, "Cannot create group with empty alias.");
                result = false;
            }
        }
        // The member is not looked up here. The command gets the dictionary and the identifier,
        // and its callback adds the object it is given to the group.
        AddLinkCommand(new TConnectByRefWithIdCommand<CObjectsGroup, Runtime::IDynamicObject>(
            Dictionary(), group,
            [](CObjectsGroup &to, const char *name, Runtime::IDynamicObject &member) { to.AddObject(name, &member); },
            members.GetCurrent().GetCString(), aliased ? alias.c_str() : nullptr));
    }
    // The group is registered even when an alias was empty; result carries that error to the
    // caller.
    m_ownModel->AddObjectsGroup(id, group, m_usedNames, 1);
    ApplyPersistentAndExposed(id, attributes);
    return result;
}

// Creates a read-only parameter from a curve and an x parameter, both named by identifier and
// connected through link commands.
bool CSkinModelFactory::BeginCurveValueParam(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create curve, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    // The model's "not found" objects stand in as sources, so the value has a curve and an x
    // parameter before any link command connects the real ones.
    auto *value = new CCaptureCurveValueParam(&m_ownModel->GetCurveNotFound(), &m_ownModel->GetParamNotFound());
    if (!m_ownModel->AddConstParamWrapper(id, value, m_usedNames, 1))
        return false;
    const char *curve = attributes.GetValue("curve_id");
    const char *x = attributes.GetValue("x_param_id");
    if (curve)
        AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, IConstCaptureCurve>(
            Dictionary(), value, [](CCaptureCurveValueParam &to, IConstCaptureCurve *from) { to.ConnectCurve(from); },
            curve));
    // The x link is queued only together with a curve. With x_param_id alone nothing is linked,
    // and the element ends in the error below.
    if (curve && x)
        AddLinkCommand(new TConnectCommand<CCaptureCurveValueParam, IConstCaptureParam>(
            Dictionary(), value, [](CCaptureCurveValueParam &to, IConstCaptureParam *from) { to.ConnectXParam(from); },
            x));
    if (curve && x)
        return true;
    Log(Core::IMessageLog::kError, "Cannot create curve, an id field is missing.");
    return false;
}

// Follows BeginCurveValueParam with a second input, so three identifiers are needed for success.
bool CSkinModelFactory::BeginSurfaceValueParam(const Attributes &attributes) {
    const char *id = ElementId(attributes);
    if (!id) {
        Log(Core::IMessageLog::kError, "Cannot create surface, id field is empty.");
        return false;
    }
    if (!IsUsed(id))
        return true;
    // One "not found" parameter serves as the placeholder for both x and y.
    auto *value = new CCaptureSurfaceValueParam(&m_ownModel->GetSurfaceNotFound(), &m_ownModel->GetParamNotFound(),
                                                &m_ownModel->GetParamNotFound());
    if (!m_ownModel->AddConstParamWrapper(id, value, m_usedNames, 1))
        return false;
    const char *surface = attributes.GetValue("surface_id");
    const char *x = attributes.GetValue("x_param_id");
    const char *y = attributes.GetValue("y_param_id");
    if (surface)
        AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureSurface>(
            Dictionary(), value,
            [](CCaptureSurfaceValueParam &to, IConstCaptureSurface *from) { to.ConnectSurface(from); }, surface));
    // The conditions build on each other: surface and y without x queue only the surface link, and
    // the element then reports a missing field.
    if (surface && x)
        AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureParam>(
            Dictionary(), value,
            [](CCaptureSurfaceValueParam &to, IConstCaptureParam *from) { to.ConnectXParam(from); }, x));
    if (surface && x && y)
        AddLinkCommand(new TConnectCommand<CCaptureSurfaceValueParam, IConstCaptureParam>(
            Dictionary(), value,
            [](CCaptureSurfaceValueParam &to, IConstCaptureParam *from) { to.ConnectYParam(from); }, y));
    if (surface && x && y)
        return true;
    Log(Core::IMessageLog::kError, "Cannot create surface, an id field is missing.");
    return false;
}

bool CSkinModelFactory::BeginPersistentObjects(const Attributes &attributes) {
    // When param_ids is present it wins and object_ids is not read; the two lists are not merged.
    const char *ids = attributes.GetValue("param_ids");
    AddIdList(ids ? ids : attributes.GetValue("object_ids"), m_persistentIds.get());
    return true;
}

bool CSkinModelFactory::BeginExposedObjects(const Attributes &attributes) {
    // Collects into the exposed names, separate from the persistent identifiers, so an object can
    // be in one list, both or neither.
    AddIdList(attributes.GetValue("object_ids"), m_exposedNames);
    return true;
}

} // namespace Wexel::AppEngine
