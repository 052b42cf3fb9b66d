#pragma once

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"

#include <cstddef>
#include <cstring>

namespace Wexel {
namespace Core {

// Something whose value can change; the event runs after each real change.
class IValueChangedEventProvider {
public:
    virtual IEventProvider &GetValueChangedEventProvider() const = 0;
    virtual ~IValueChangedEventProvider() = default;
};

template <class T> class TIConstValue : public virtual IValueChangedEventProvider {
public:
    virtual T GetValue() const = 0;
};

template <class T> class TIValue : public virtual TIConstValue<T> {
public:
    virtual void SetValue(T value) = 0;
};

// Exact equality for plain values, content equality for texts (null equals only null).
// Reference kinds compare what the value holds with the candidate, as pointers (held may be null).
template <class T> struct DefaultEqualFunctor {
    bool operator()(const T &a, const T &b) const { return a == b; }
};
template <> struct DefaultEqualFunctor<const char *> {
    bool operator()(const char *a, const char *b) const { return CoreUtilities::StrEqual(a, b); }
};
template <class I> struct DefaultEqualFunctor<const I &> {
    bool operator()(const I *held, const I *candidate) const { return held == candidate; }
};

// What every observable value holds besides the value: its event provider and its equality functor.
template <class T, class EventProvider, class Equal> class TValueEvents : public virtual TIValue<T> {
public:
    IEventProvider &GetValueChangedEventProvider() const override { return m_eventProvider; }
    EventProvider &GetEventProvider() const { return m_eventProvider; }

protected:
    mutable EventProvider m_eventProvider;
    Equal m_equal;
};

// An observable value: stores the value, notifies its event provider when SetValue really changes it.
template <class T, class EventProvider = CEventProvider, class Equal = DefaultEqualFunctor<T>>
class TValue : public TValueEvents<T, EventProvider, Equal> {
public:
    TValue() = default;
    explicit TValue(T initial) : m_value(initial), m_hasValue(true) {}

    T GetValue() const override { return m_value; }
    void SetValue(T value) override {
        if (m_hasValue && this->m_equal(m_value, value))
            return;
        m_value = value;
        m_hasValue = true;
        this->m_eventProvider.Notify();
    }
    bool HasValue() const { return m_hasValue; }

private:
    T m_value{};
    bool m_hasValue = false;
};

// A text value keeps a private copy of the text (null stays null).
template <class EventProvider, class Equal>
class TValue<const char *, EventProvider, Equal> : public TValueEvents<const char *, EventProvider, Equal> {
public:
    TValue() = default;
    explicit TValue(const char *initial) : m_hasValue(true) { Store(initial); }
    TValue(const TValue &other)
        : TIConstValue<const char *>(), TIValue<const char *>(), TValueEvents<const char *, EventProvider, Equal>(
                                                                     other),
          m_hasValue(other.m_hasValue) {
        Store(other.m_value);
    }
    TValue &operator=(const TValue &other) {
        if (this != &other)
            SetValue(other.m_value);
        return *this;
    }
    ~TValue() override { delete[] m_value; }

    const char *GetValue() const override { return m_value; }
    void SetValue(const char *value) override {
        if (m_hasValue && this->m_equal(m_value, value))
            return;
        char *old = m_value;
        m_value = nullptr;
        Store(value);
        delete[] old;
        m_hasValue = true;
        this->m_eventProvider.Notify();
    }
    bool HasValue() const { return m_hasValue; }

private:
    void Store(const char *text) {
        if (!text)
            return;
        const std::size_t size = std::strlen(text) + 1;
        m_value = new char[size];
        std::memcpy(m_value, text, size);
    }

    char *m_value = nullptr;
    bool m_hasValue = false;
};

// An object value (function, surface, custom property) holds an owned clone made with the
// object's Clone. The functor is asked first in every case, with the held object (or null).
template <class I, class EventProvider, class Equal>
class TValue<const I &, EventProvider, Equal> : public TValueEvents<const I &, EventProvider, Equal> {
public:
    TValue() = default;
    explicit TValue(const I &initial) { m_value.Set(initial.Clone(), 1); }

    // The held object; a value that never held one must not be read.
    const I &GetValue() const override { return *m_value.Get(); }
    void SetValue(const I &value) override {
        if (this->m_equal(static_cast<const I *>(m_value.Get()), &value))
            return;
        m_value.Set(value.Clone(), 1);
        this->m_eventProvider.Notify();
    }
    // Holds the given object itself (owned or borrowed); notifies when it differs from the held one.
    void Set(I *object, bool owned) {
        const I *held = m_value.Get();
        const bool changed = object != held && !this->m_equal(held, static_cast<const I *>(object));
        m_value.Set(object, owned ? 1 : 0);
        if (changed)
            this->m_eventProvider.Notify();
    }
    bool HasValue() const { return m_value.Get() != nullptr; }

private:
    TOwnership<I> m_value;
};

} // namespace Core
} // namespace Wexel
