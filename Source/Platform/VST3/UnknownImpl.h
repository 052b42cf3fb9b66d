#pragma once

#include "Platform/VST3/FUnknown.h"

#include <atomic>

namespace Steinberg {

// The reference counting and interface queries of an object that implements the interfaces
// listed (each derived from FUnknown). The count starts at 1, for the creator; the object deletes
// itself when the last reference goes. A class that answers further identifiers (an interface's
// bases) overrides QueryOther.
template <class First, class... Others> class TUnknownImpl : public First, public Others... {
public:
    TUnknownImpl() = default;
    TUnknownImpl(const TUnknownImpl &) = delete;
    TUnknownImpl &operator=(const TUnknownImpl &) = delete;

    tresult PLUGIN_API queryInterface(const TUID iid, void **obj) override {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        if (FUnknown::iid.Equals(iid))
            *obj = static_cast<FUnknown *>(static_cast<First *>(this));
        else if (First::iid.Equals(iid))
            *obj = static_cast<First *>(this);
        else
            (Answer<Others>(iid, obj), ...);
        if (!*obj)
            *obj = QueryOther(iid);
        if (!*obj)
            return kNoInterface;
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return ++m_references; }
    uint32 PLUGIN_API release() override {
        const uint32 count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    virtual ~TUnknownImpl() = default;
    // The object as another interface it answers, without a new reference; null when none.
    virtual void *QueryOther(const TUID) { return nullptr; }

private:
    template <class I> void Answer(const TUID iid, void **obj) {
        if (!*obj && I::iid.Equals(iid))
            *obj = static_cast<I *>(this);
    }

    std::atomic<uint32> m_references{1};
};

} // namespace Steinberg
