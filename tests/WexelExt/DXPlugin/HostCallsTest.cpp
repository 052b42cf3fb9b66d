#include "WexelExt/DXPlugin/HostCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace HostCallsTest {

using WexelExt::DXPlugin::CHostCalls;
using WexelExt::DXPlugin::CHostCallScope;
using WexelExt::DXPlugin::SHostCall;
using WexelExt::DXPlugin::THostCall;

// The owner of a queue, as a filter is: the queue lives as long as the owner's references, and
// goes with the last.
class COwner : public IUnknown {
public:
    COwner() { calls.SetDeliverer(&COwner::Deliver, this, this); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references;
        if (left == 0)
            *gone = true;
        return left;
    }

    CHostCalls calls;
    ULONG references = 1;
    bool *gone = nullptr;
    // What the host saw at each call: the owner still there.
    std::vector<bool> aliveAtCall;

private:
    static void Deliver(void *context, const SHostCall &) {
        auto &owner = *static_cast<COwner *>(context);
        owner.aliveAtCall.push_back(!*owner.gone);
        // The host lets its last reference go inside the first call.
        if (owner.aliveAtCall.size() == 1)
            owner.Release();
        owner.aliveAtCall.back() = owner.aliveAtCall.back() && !*owner.gone;
    }
};

// A host that lets its last reference on the filter go inside one of the queued calls: the queue
// keeps its owner until every call is made, and lets it go after.
TEST(HostCalls, TheOwnerIsHeldWhileTheQueuedCallsAreMade) {
    bool gone = false;
    COwner owner;
    owner.gone = &gone;
    {
        CHostCallScope scope(owner.calls);
        const DWORD indices[] = {1, 2, 3};
        const float values[] = {0.1f, 0.2f, 0.3f};
        ASSERT_TRUE(owner.calls.Defer(THostCall::kChanged, indices, 3, values));
        EXPECT_TRUE(owner.aliveAtCall.empty()) << "queued, not made, inside the scope";
    }
    EXPECT_EQ((std::vector<bool>{true, true, true}), owner.aliveAtCall);
    EXPECT_TRUE(gone) << "the last reference went once the calls were made";
    EXPECT_EQ(0u, owner.references);
}

// With nothing queued no reference is taken: an owner not yet counted (being made) is not freed.
TEST(HostCalls, NothingQueuedTakesNoReference) {
    bool gone = false;
    COwner owner;
    owner.gone = &gone;
    owner.references = 0;
    { CHostCallScope scope(owner.calls); }
    EXPECT_FALSE(gone);
    EXPECT_EQ(0u, owner.references);
}

} // namespace HostCallsTest
