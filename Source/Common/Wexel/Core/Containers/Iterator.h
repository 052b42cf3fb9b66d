#pragma once

namespace Wexel {
namespace Containers {

// Iterators handed out by the framework's containers. A new iterator stands at the end until
// Reset; Next at the end does nothing; Close moves it to the end.

template <class T> class IConstIterator {
public:
    virtual bool IsDone() const = 0;
    virtual void Close() = 0;
    virtual void Reset() = 0;
    virtual void Next() = 0;
    virtual const T &GetValue() const = 0;
    virtual ~IConstIterator() = default;
};

template <class T> class IIterator : public IConstIterator<T> {
public:
    using IConstIterator<T>::GetValue;
    virtual T &GetValue() = 0;
};

template <class T> class IConstValueIterator {
public:
    virtual bool IsDone() const = 0;
    virtual void Close() = 0;
    virtual void Reset() = 0;
    virtual void Next() = 0;
    virtual T GetValue() const = 0;
    virtual ~IConstValueIterator() = default;
};

// What an iterator gives of a container element: the element itself, a map's key or its mapped value.
struct TElementSelector {
    template <class E> E &operator()(E &element) const { return element; }
};
struct TKeySelector {
    template <class E> auto &operator()(E &element) const { return element.first; }
};
struct TMappedSelector {
    template <class E> auto &operator()(E &element) const { return element.second; }
};

// Walks a standard-style container (not owned) in its own order: the four moving slots of every
// iterator interface.
template <class Interface, class Container, class Position> class TStdIteratorBase : public Interface {
public:
    bool IsDone() const override { return m_position == m_container.end(); }
    void Close() override { m_position = m_container.end(); }
    void Reset() override { m_position = m_container.begin(); }
    void Next() override {
        if (m_position != m_container.end())
            ++m_position;
    }

protected:
    explicit TStdIteratorBase(Container &container) : m_container(container), m_position(container.end()) {}

    Container &m_container;
    Position m_position;
};

template <class Container, class T, class Selector = TElementSelector>
class TStdConstIterator
    : public TStdIteratorBase<IConstIterator<T>, const Container, typename Container::const_iterator> {
public:
    explicit TStdConstIterator(const Container &container)
        : TStdIteratorBase<IConstIterator<T>, const Container, typename Container::const_iterator>(container) {}
    const T &GetValue() const override { return Selector()(*this->m_position); }
};

template <class Container, class T, class Selector = TElementSelector>
class TStdIterator : public TStdIteratorBase<IIterator<T>, Container, typename Container::iterator> {
public:
    explicit TStdIterator(Container &container)
        : TStdIteratorBase<IIterator<T>, Container, typename Container::iterator>(container) {}
    const T &GetValue() const override { return Selector()(*this->m_position); }
    T &GetValue() override { return Selector()(*this->m_position); }
};

// Gives values converted from the selected part of each element (for example a CCharString as its text).
template <class Container, class T, class Selector = TElementSelector>
class TStdConstValueIterator
    : public TStdIteratorBase<IConstValueIterator<T>, const Container, typename Container::const_iterator> {
public:
    explicit TStdConstValueIterator(const Container &container)
        : TStdIteratorBase<IConstValueIterator<T>, const Container, typename Container::const_iterator>(container) {}
    T GetValue() const override { return Selector()(*this->m_position); }
};

} // namespace Containers
} // namespace Wexel
