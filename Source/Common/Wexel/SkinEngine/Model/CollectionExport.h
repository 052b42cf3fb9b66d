#pragma once

#include <functional>

namespace Wexel::AppEngine {

class ISkinModel;
class ISkinModelExposure;

// Make the objects of one skin model (the source) reachable from another (the target) under the
// identifier "<source name>.<id>" (just "<id>" when the source has no name). A filter, when given,
// decides by that identifier which objects go. An identifier the target already holds is refused
// by it: the result is then false and the other objects still go.

// The source's published objects through multi-thread proxies, for a source on another thread:
// each proxy is owned by the target, made on the target's thread and touches its source only on
// the source's thread. Objects of none of the five capture kinds are left out. Run on the target's
// thread while the source adds or removes no object. False, with nothing exported, for a source
// without a thread invoker. The objects that readOnly names (by their identifier in the source)
// are exported through read-only proxies even when they are writable: the target only reads them.
using ReadOnlyFilter = std::function<bool(const char *sourceId)>;
bool ExportCollectionThroughMTProxies(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure,
                                      const ReadOnlyFilter &readOnly = nullptr);
// The source's published objects themselves, not owned, for models on one thread.
bool ExportCollection(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure);
// Every object of the source's dictionary, not owned, for models on one thread.
bool ExportWidgetCollection(ISkinModel &target, ISkinModel &source, ISkinModelExposure *exposure);
// Takes out of the target every identifier the exports above give the source's objects, with the
// sub-objects published for them. A proxy stays owned by the target until the target is cleared.
void RemoveCollectionObjects(ISkinModel &target, ISkinModel &source);

} // namespace Wexel::AppEngine
