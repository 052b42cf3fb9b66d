/*
 * Presents two dictionaries as one without copying any entry. Lookups and iterator requests are
 * passed on to both, and two member commands, registered with both dictionaries for the life of
 * the view, repeat their entry events to the view's own listeners. A chained iterator needs Reset
 * before a walk, because only Reset and Next move it on to the second part.
 */
#include "Wexel/SkinEngine/Model/ConstObjectsDictionaryMux.h"

#include <memory>

namespace Wexel::AppEngine {

namespace {

// Walks the first iterator, then the second; owns both.
template <class Interface> class TChainedIteratorBase : public Interface {
public:
    // Starts on the first iterator without testing it. Were the first empty and Reset not called,
    // IsDone would report the end although the second still had entries.
    TChainedIteratorBase(Interface *first, Interface *second) : m_first(first), m_second(second), m_current(first) {}

    bool IsDone() const override { return m_current->IsDone(); }
    // Closes both, even when the walk never reached the second.
    void Close() override {
        m_first->Close();
        m_second->Close();
    }
    void Reset() override {
        m_first->Reset();
        m_current = m_first.get();
        if (m_first->IsDone())
            StartSecond();
    }
    // With entries A and B in the first and C in the second, the Next after B ends the first and
    // moves straight to C, so IsDone never shows a gap between them. Once the second is current,
    // its own end is the end of the walk.
    void Next() override {
        m_current->Next();
        if (m_current == m_first.get() && m_first->IsDone())
            StartSecond();
    }

protected:
    void StartSecond() {
        // Resetting here, at the moment of the switch, makes a repeated walk start the second from
        // its beginning again.
        m_second->Reset();
        m_current = m_second.get();
    }

    std::unique_ptr<Interface> m_first;
    std::unique_ptr<Interface> m_second;
    // Borrowed: points at whichever of the two owned iterators is being walked.
    Interface *m_current;
};

class CChainedConstIterator : public TChainedIteratorBase<Containers::IConstIterator<Runtime::IDynamicObject>> {
public:
    using TChainedIteratorBase::TChainedIteratorBase;
    const Runtime::IDynamicObject &GetValue() const override { return m_current->GetValue(); }
};

class CChainedIterator : public TChainedIteratorBase<Containers::IIterator<Runtime::IDynamicObject>> {
public:
    using TChainedIteratorBase::TChainedIteratorBase;
    const Runtime::IDynamicObject &GetValue() const override {
        // The cast selects the const GetValue. In a const method the pointer is const but what it
        // points at is not, so a plain call would pick the other overload.
        return static_cast<const Containers::IConstIterator<Runtime::IDynamicObject> *>(m_current)->GetValue();
    }
    Runtime::IDynamicObject &GetValue() override { return m_current->GetValue(); }
};

class CChainedIdsIterator : public TChainedIteratorBase<Containers::IConstValueIterator<const char *>> {
public:
    using TChainedIteratorBase::TChainedIteratorBase;
    const char *GetValue() const override { return m_current->GetValue(); }
};

// Both iterators chained, one alone, or none.
template <class Chained, class Interface> Interface *Chain(Interface *first, Interface *second) {
    // The chain uses both iterators without null tests, so it is built only when both exist.
    if (first && second)
        return new Chained(first, second);
    return first ? first : second;
}

} // namespace

CConstObjectsDictionaryMux::CConstObjectsDictionaryMux(const IConstAppObjectsDictionary &first,
                                                       const IConstAppObjectsDictionary &second)
    : m_first(first), m_second(second), m_forwardAdded(this, &CConstObjectsDictionaryMux::ForwardAdded),
      m_forwardRemoved(this, &CConstObjectsDictionaryMux::ForwardRemoved) {
    m_first.GetEntryAddedEvent().AddListener(m_forwardAdded);
    m_second.GetEntryAddedEvent().AddListener(m_forwardAdded);
    m_first.GetEntryRemovedEvent().AddListener(m_forwardRemoved);
    m_second.GetEntryRemovedEvent().AddListener(m_forwardRemoved);
}

// The commands are members of the view, so both dictionaries, which outlive it, must let go of
// them before they are destroyed.
CConstObjectsDictionaryMux::~CConstObjectsDictionaryMux() {
    m_first.GetEntryAddedEvent().RemoveListener(m_forwardAdded);
    m_second.GetEntryAddedEvent().RemoveListener(m_forwardAdded);
    m_first.GetEntryRemovedEvent().RemoveListener(m_forwardRemoved);
    m_second.GetEntryRemovedEvent().RemoveListener(m_forwardRemoved);
}

Runtime::IDynamicObject *CConstObjectsDictionaryMux::Find(const char *id) const {
    // For an identifier present in both, the first dictionary's object hides the second's, though
    // iteration still gives both.
    Runtime::IDynamicObject *found = m_first.Find(id);
    return found ? found : m_second.Find(id);
}

Containers::IIterator<Runtime::IDynamicObject> *CConstObjectsDictionaryMux::CreateIterator() const {
    return Chain<CChainedIterator>(m_first.CreateIterator(), m_second.CreateIterator());
}

Containers::IConstIterator<Runtime::IDynamicObject> *CConstObjectsDictionaryMux::CreateConstIterator() const {
    return Chain<CChainedConstIterator>(m_first.CreateConstIterator(), m_second.CreateConstIterator());
}

Containers::IConstValueIterator<const char *> *CConstObjectsDictionaryMux::CreateIdsIterator() const {
    return Chain<CChainedIdsIterator>(m_first.CreateIdsIterator(), m_second.CreateIdsIterator());
}

// Changes the view's pointer only; the logs of the two dictionaries stay as they are. The first
// call returns null.
Core::IMessageLog *CConstObjectsDictionaryMux::SetMessageLog(Core::IMessageLog *log) {
    Core::IMessageLog *previous = m_log;
    m_log = log;
    return previous;
}

} // namespace Wexel::AppEngine
