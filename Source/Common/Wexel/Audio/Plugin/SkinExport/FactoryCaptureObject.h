#pragma once

#include "Wexel/Audio/Plugin/CaptureObjectFactoryKind.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectFactory.h"

#include <type_traits>

namespace Wexel::Audio::Plugin {

// A plug-in's string, curve, surface or custom-property factory seen as a capture object, so that
// a timer proxy can stand for it in a skin: reading takes a copy from the factory (under the
// factory's lock) and keeps it until the next read; events, gesture and record are the factory's.
// Only one thread reads it (the proxy's); the factory must outlive it.
template <class IInfo>
class TConstFactoryCaptureObject
    : public virtual DataModel::TIConstCaptureObject<typename TFactoryKind<IInfo>::Value, IInfo> {
public:
    using Kind = TFactoryKind<IInfo>;
    using T = typename Kind::Value;
    using IConstFactory = DataModel::TIConstCaptureObjectFactory<T, IInfo>;

    explicit TConstFactoryCaptureObject(const IConstFactory &factory) : m_constFactory(factory) {}
    TConstFactoryCaptureObject(const TConstFactoryCaptureObject &) = delete;
    TConstFactoryCaptureObject &operator=(const TConstFactoryCaptureObject &) = delete;
    ~TConstFactoryCaptureObject() override { Kind::Delete(m_copy); }

    // The record's default while the factory has no value.
    T GetValue() const override {
        typename Kind::Object *previous = m_copy;
        m_copy = m_constFactory.CreateValue();
        Kind::Delete(previous);
        if (!m_copy)
            return Kind::GetDefault(GetInfo());
        if constexpr (std::is_pointer_v<T>)
            return m_copy;
        else
            return *m_copy;
    }
    Core::IEventProvider &GetValueChangedEventProvider() const override {
        return m_constFactory.GetValueChangedEventProvider();
    }
    Core::IEventProvider &GetCaptureEvent() const override { return m_constFactory.GetCaptureEvent(); }
    Core::IEventProvider &GetReleaseEvent() const override { return m_constFactory.GetReleaseEvent(); }
    bool IsCaptured() const override { return m_constFactory.IsCaptured(); }
    const IInfo &GetInfo() const override { return m_constFactory.GetInfo(); }

private:
    const IConstFactory &m_constFactory;
    mutable typename Kind::Copy m_copy = nullptr;
};

// The writable side: writes and gestures go to the factory on the caller's thread.
template <class IInfo>
class TFactoryCaptureObject : public TConstFactoryCaptureObject<IInfo>,
                              public virtual DataModel::TICaptureObject<typename TFactoryKind<IInfo>::Value, IInfo> {
public:
    using T = typename TConstFactoryCaptureObject<IInfo>::T;
    using IFactory = DataModel::TICaptureObjectFactory<T, IInfo>;

    explicit TFactoryCaptureObject(IFactory &factory)
        : TConstFactoryCaptureObject<IInfo>(factory), m_factory(factory) {}

    void SetValue(T value) override { m_factory.SetValue(value); }
    void Capture() override { m_factory.Capture(); }
    void Release() override { m_factory.Release(); }

private:
    IFactory &m_factory;
};

} // namespace Wexel::Audio::Plugin
