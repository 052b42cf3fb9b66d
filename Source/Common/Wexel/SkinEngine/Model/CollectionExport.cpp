/*
 * Makes one skin model's objects reachable from another by registering them in the target under
 * identifiers built from the source's name. The export functions walk a copied list of the
 * source's entries, let the exposure filter drop some, and register the rest either directly or
 * through a proxy that CProxyExport picks by the interfaces the object supplies. No record is kept
 * of what was exported: removal builds the identifiers again from the source. The source must
 * therefore still have the same name and still hold its objects when RemoveCollectionObjects runs.
 */
#include "Wexel/SkinEngine/Model/CollectionExport.h"

#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/Objects/CaptureObjectMTProxies.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// The prefix already ends with its dot, so "Main." and "gain" give "Main.gain", and an empty
// prefix leaves the identifier as it is. The identifier must not be null, since it is appended to
// a std::string.
std::string ExportedId(const std::string &prefix, const char *id) {
    return prefix + id;
}

// A null name and an empty one are treated alike: neither yields a prefix, so no identifier starts
// with a lone dot.
std::string ExportPrefix(ISkinModel &source) {
    const char *name = source.GetName();
    return name && *name ? std::string(name) + "." : std::string();
}

// Makes the proxy of the first kind the object supplies and registers it in the target; false
// when the object supplies none (nothing made) or the target refuses the identifier.
class CProxyExport {
public:
    // The source serves only to supply its thread invoker, which is read once here and shared by
    // every proxy made afterwards.
    CProxyExport(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure)
        : m_target(target), m_exposure(exposure), m_targetInvoker(target.GetThreadInvoker()),
          m_sourceInvoker(source.GetThreadInvoker()) {}

    // True when the object was of a known kind; the registration's answer in accepted. A read-only
    // export makes only the read-only proxies.
    bool Export(const char *id, Runtime::IDynamicObject &object, bool readOnly, bool &accepted) {
        // Surfaces, curves and custom properties before parameters and strings, writable before
        // read-only: an object that is both gets the richer proxy.
        const bool writable = !readOnly;
        // The || chain stops at the first Try that returns true, so an object gets at most one
        // proxy and accepted is written at most once. Kind outranks writability: an object that is
        // a read-only curve and also a writable parameter gets the read-only curve proxy. With
        // readOnly set, the writable attempts are skipped and the object falls through to the
        // read-only interfaces.
        return (writable &&
                Try<CCaptureSurfaceMTProxy, ICaptureSurface>(id, object, accepted, &ISkinModel::AddSurfaceProxy)) ||
               Try<CConstCaptureSurfaceMTProxy, IConstCaptureSurface>(id, object, accepted,
                                                                      &ISkinModel::AddConstSurfaceProxy) ||
               (writable &&
                Try<CCaptureCurveMTProxy, ICaptureCurve>(id, object, accepted, &ISkinModel::AddCurveProxy)) ||
               Try<CConstCaptureCurveMTProxy, IConstCaptureCurve>(id, object, accepted,
                                                                  &ISkinModel::AddConstCurveProxy) ||
               (writable && Try<CCaptureCustomPropertyMTProxy, ICaptureCustomProperty>(
                                id, object, accepted, &ISkinModel::AddCustomPropertyProxy)) ||
               Try<CConstCaptureCustomPropertyMTProxy, IConstCaptureCustomProperty>(
                   id, object, accepted, &ISkinModel::AddConstCustomPropertyProxy) ||
               (writable &&
                Try<CCaptureParamMTProxy, ICaptureParam>(id, object, accepted, &ISkinModel::AddParamProxy)) ||
               Try<CConstCaptureParamMTProxy, IConstCaptureParam>(id, object, accepted,
                                                                  &ISkinModel::AddConstParamProxy) ||
               (writable &&
                Try<CCaptureStringMTProxy, ICaptureString>(id, object, accepted, &ISkinModel::AddStringProxy)) ||
               Try<CConstCaptureStringMTProxy, IConstCaptureString>(id, object, accepted,
                                                                    &ISkinModel::AddConstStringProxy);
    }

private:
    // The result tells whether the kind matched, not whether the target took the proxy. A refused
    // identifier must still return true, or the chain in Export would go on and try a further kind
    // for the same object.
    template <class Proxy, class ISource, class IProxy>
    bool Try(const char *id, Runtime::IDynamicObject &object, bool &accepted,
             bool (ISkinModel::*add)(const char *, IProxy *, const ISkinModelExposure *, int)) {
        auto *source = Runtime::GetInterface<ISource>(object);
        if (!source)
            return false;
        auto *proxy = new Proxy(source, m_targetInvoker, m_sourceInvoker);
        // The 1 gives the proxy to the target, whereas AddEach passes 0 for objects that stay with
        // the source.
        accepted = (m_target.*add)(id, proxy, m_exposure, 1);
        return true;
    }

    ISkinModel &m_target;
    ISkinModelExposure *m_exposure;
    System::IThreadInvoker *m_targetInvoker;
    System::IThreadInvoker *m_sourceInvoker;
};

// The identifiers of a dictionary, copied: a registration in the target may change the source
// when both are one model.
std::vector<std::pair<std::string, Runtime::IDynamicObject *>>
Entries(const Runtime::IConstDynamicObjectsDictionary &dictionary) {
    // Only the identifiers are copied. The object pointers are borrowed, so the objects must stay
    // alive while the caller works through the list.
    std::vector<std::pair<std::string, Runtime::IDynamicObject *>> entries;
    ForEachObject(dictionary,
                  [&](const char *id, Runtime::IDynamicObject &object) { entries.emplace_back(id, &object); });
    return entries;
}

bool AddEach(ISkinModel &target, const Runtime::IConstDynamicObjectsDictionary &objects, const std::string &prefix,
             ISkinModelExposure *exposure) {
    bool result = true;
    for (const auto &[id, object] : Entries(objects)) {
        const std::string exported = ExportedId(prefix, id.c_str());
        if (exposure && !exposure->IsExposed(exported.c_str()))
            continue;
        // Add stands before result in the && so that it runs for every object that passed the
        // filter. With the operands swapped, the first refusal would make result false and
        // short-circuit all later registrations.
        result = target.GetObjectsDictionary().Add(exported.c_str(), object, 0) && result;
    }
    return result;
}

} // namespace

// An object skipped by the filter or of no known kind does not make the result false; only a
// refusal by the target does.
bool ExportCollectionThroughMTProxies(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure,
                                      const ReadOnlyFilter &readOnly) {
    // A proxy reaches its source only through the source's thread.
    if (!source.GetThreadInvoker())
        return false;
    CProxyExport proxies(target, source, exposure);
    const std::string prefix = ExportPrefix(source);
    bool result = true;
    for (const auto &[id, object] : Entries(source.GetExposedObjects())) {
        const std::string exported = ExportedId(prefix, id.c_str());
        if (exposure && !exposure->IsExposed(exported.c_str()))
            continue;
        bool accepted = true;
        // The two filters see different identifiers: exposure gets the prefixed one, readOnly the
        // one used in the source. The test of readOnly before the call is needed because calling
        // an empty std::function throws.
        if (proxies.Export(exported.c_str(), *object, readOnly && readOnly(id.c_str()), accepted))
            result = accepted && result;
    }
    return result;
}

bool ExportCollection(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure) {
    return AddEach(target, source.GetExposedObjects(), ExportPrefix(source), exposure);
}

bool ExportWidgetCollection(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure) {
    return AddEach(target, source.GetObjectsDictionary(), ExportPrefix(source), exposure);
}

// Walks the full dictionary rather than the published objects, so that it also covers what
// ExportWidgetCollection registered.
void RemoveCollectionObjects(ISkinModel &target, ISkinModel &source) {
    const std::string prefix = ExportPrefix(source);
    for (const auto &[id, object] : Entries(source.GetObjectsDictionary()))
        target.RemoveObject(ExportedId(prefix, id.c_str()).c_str());
}

} // namespace Wexel::AppEngine
