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

// Walks a standard-style container (not owned) in its own order.
template <class Container, class Position> class TStdIteratorBase {
protected:
    TStdIteratorBase(Container &container) : m_container(container), m_position(container.end()) {}

    bool AtEnd() const { return m_position == m_container.end(); }
    void MoveToEnd() { m_position = m_container.end(); }
    void MoveToFirst() { m_position = m_container.begin(); }
    void MoveNext() {
        if (m_position != m_container.end())
            ++m_position;
    }

    Container &m_container;
    Position m_position;
};

template <class Container, class T, class Selector = TElementSelector>
class TStdConstIterator : public IConstIterator<T>,
                          private TStdIteratorBase<const Container, typename Container::const_iterator> {
    using Base = TStdIteratorBase<const Container, typename Container::const_iterator>;

public:
    explicit TStdConstIterator(const Container &container) : Base(container) {}
    bool IsDone() const override { return this->AtEnd(); }
    void Close() override { this->MoveToEnd(); }
    void Reset() override { this->MoveToFirst(); }
    void Next() override { this->MoveNext(); }
    const T &GetValue() const override { return Selector()(*this->m_position); }
};

template <class Container, class T, class Selector = TElementSelector>
class TStdIterator : public IIterator<T>, private TStdIteratorBase<Container, typename Container::iterator> {
    using Base = TStdIteratorBase<Container, typename Container::iterator>;

public:
    explicit TStdIterator(Container &container) : Base(container) {}
    bool IsDone() const override { return this->AtEnd(); }
    void Close() override { this->MoveToEnd(); }
    void Reset() override { this->MoveToFirst(); }
    void Next() override { this->MoveNext(); }
    const T &GetValue() const override { return Selector()(*this->m_position); }
    T &GetValue() override { return Selector()(*this->m_position); }
};

// Gives values converted from the selected part of each element (for example a CCharString as its text).
template <class Container, class T, class Selector = TElementSelector>
class TStdConstValueIterator : public IConstValueIterator<T>,
                               private TStdIteratorBase<const Container, typename Container::const_iterator> {
    using Base = TStdIteratorBase<const Container, typename Container::const_iterator>;

public:
    explicit TStdConstValueIterator(const Container &container) : Base(container) {}
    bool IsDone() const override { return this->AtEnd(); }
    void Close() override { this->MoveToEnd(); }
    void Reset() override { this->MoveToFirst(); }
    void Next() override { this->MoveNext(); }
    T GetValue() const override { return Selector()(*this->m_position); }
};

} // namespace Containers
} // namespace Wexel
