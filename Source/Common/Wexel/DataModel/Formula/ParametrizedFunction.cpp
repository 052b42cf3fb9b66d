/*
 * Keeps, for each parameter name, the list of objects that stand for it in a formula, and sets a
 * parameter by walking that list. The builders fill the lists through the Add methods while they
 * parse; SetParameter then changes the objects in place, so the function need not be built again.
 * A number is written into each constant, while a curve or surface is cloned once and shared by
 * the proxies of its name.
 */
#include "Wexel/DataModel/Formula/ParametrizedFunction.h"

using namespace Wexel;
using namespace Wexel::Math;

namespace {

template <class T> using TUses = Runtime::TIdentifierMap<std::vector<T *>>;

template <class T> void AddUse(TUses<T> &uses, const char *name, T *use) {
    if (!name)
        return;
    std::vector<T *> *list = uses.Find(name);
    if (!list) {
        // The first use of a name stores an empty list, then looks it up again to append to the
        // stored one. For a + a * 2 the list under "a" ends with two constants.
        uses.Insert(name, std::vector<T *>());
        list = uses.Find(name);
    }
    list->push_back(use);
}

template <class T> Containers::IConstValueIterator<const char *> *NamesOf(const TUses<T> &uses) {
    // Walks the map's keys, so a name used twice in the formula is listed once. Nothing here keeps
    // the iterator, so the caller has to delete it.
    return new Containers::TStdConstValueIterator<TUses<T>, const char *, Containers::TKeySelector>(uses);
}

// Every use of the name takes one clone of the value, owned by the first use.
template <class Proxy, class Value> bool ShareClone(const std::vector<Proxy *> *uses, const Value &value) {
    if (!uses || uses->empty())
        return false;
    // Cloned only after the check above: for an unknown name no proxy would be there to own the
    // copy.
    const Value *clone = value.Clone();
    bool owned = true;
    for (Proxy *proxy : *uses) {
        // Exactly one proxy gets the owning flag; a second owner would delete the same clone
        // again.
        proxy->SetFunction(clone, owned ? 1 : 0);
        owned = false;
    }
    return true;
}

} // namespace

template <class I> bool TParametrizedFunction<I>::SetParameter(const char *name, double value) {
    const std::vector<Constant *> *uses = m_constants.Find(name);
    if (!uses || uses->empty())
        return false;
    for (Constant *constant : *uses)
        constant->SetValue(value);
    return true;
}

template <class I> bool TParametrizedFunction<I>::SetParameter(const char *name, const IFunction &curve) {
    return ShareClone(m_curves.Find(name), curve);
}

template <class I> bool TParametrizedFunction<I>::SetParameter(const char *name, const IBinaryFunction &surface) {
    return ShareClone(m_surfaces.Find(name), surface);
}

template <class I>
Containers::IConstValueIterator<const char *> *TParametrizedFunction<I>::GetConstantParameterNames() const {
    return NamesOf(m_constants);
}

template <class I>
Containers::IConstValueIterator<const char *> *TParametrizedFunction<I>::GetCurveParameterNames() const {
    return NamesOf(m_curves);
}

template <class I>
Containers::IConstValueIterator<const char *> *TParametrizedFunction<I>::GetSurfaceParameterNames() const {
    return NamesOf(m_surfaces);
}

template <class I> void TParametrizedFunction<I>::AddConstantParameter(const char *name, Constant *constant) {
    AddUse(m_constants, name, constant);
}

template <class I> void TParametrizedFunction<I>::AddCurveParameter(const char *name, CFunctionProxy *proxy) {
    AddUse(m_curves, name, proxy);
}

template <class I> void TParametrizedFunction<I>::AddSurfaceParameter(const char *name, CBinaryFunctionProxy *proxy) {
    AddUse(m_surfaces, name, proxy);
}

template class TParametrizedFunction<IConstant>;
template class TParametrizedFunction<IFunction>;
template class TParametrizedFunction<IBinaryFunction>;
