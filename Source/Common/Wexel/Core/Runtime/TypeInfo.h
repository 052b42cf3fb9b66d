#pragma once

namespace Wexel::Runtime {

// The run-time type record of an interface: its short name and its identifier text, the key under
// which dynamic objects answer for that interface.
class IRTTypeInfo {
public:
    virtual const char *GetTypeName() const = 0;
    virtual const char *GetTypeID() const = 0;
    virtual ~IRTTypeInfo() = default;
};

// The one type record of interface T. Each interface that has a record gives its texts beside its
// declaration by specialising both operations:
//
//     template <> inline const char *Wexel::Runtime::TTypeInfo<IFoo>::GetTypeName() const { return "IFoo"; }
//     template <> inline const char *Wexel::Runtime::TTypeInfo<IFoo>::GetTypeID() const { return "{...}"; }
//
// An interface without a record fails to link.
template <class T> class TTypeInfo final : public IRTTypeInfo {
public:
    static const TTypeInfo *GetInstance() {
        static const TTypeInfo instance;
        return &instance;
    }

    const char *GetTypeName() const override;
    const char *GetTypeID() const override;

private:
    TTypeInfo() = default;
};

} // namespace Wexel::Runtime

namespace Wexel::Core {
class IEventProvider;
}

namespace Wexel::Runtime {

// The identifier under which dynamic objects answer for Core::IValueChangedEventProvider, an
// interface without a type record.
inline constexpr const char *kValueChangedEventProviderID = "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";

} // namespace Wexel::Runtime

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::Core::IEventProvider>::GetTypeName() const {
    return "IEventProvider";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::Core::IEventProvider>::GetTypeID() const {
    return "{BC06277B-720E-490E-A863-C52138618F0B}";
}
