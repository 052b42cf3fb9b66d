// The named-objects proxy factory: capture objects of a source on another thread handed out as
// new multi-thread proxies, as the capture-object or the proxy interface asked for.
#include "Wexel/DataModel/Objects/NamedObjectsMTProxyFactory.h"

#include "Support/LoopThread.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/DataModel/Objects/CaptureObjectMTProxies.h"

#include <gtest/gtest.h>

#include <string>

namespace NamedObjectsMTProxyFactoryTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using WexelTest::CLoopThread;
using WexelTest::RunOn;

namespace {

// The tests ask by the identifier that the runtime type information gives for I, so a request and
// the comparison in CObjects use the same string.
template <class I> const char *IdOf() {
    return Runtime::TTypeInfo<I>::GetInstance()->GetTypeID();
}

// Knows one parameter, "drive", and one string, "label", and answers each by its capture-object
// interfaces only; counts what it is asked.
class CObjects : public Runtime::INamedObjectsFactory {
public:
    // Each match casts to the requested interface before the pointer becomes void *. The caller
    // casts back to that same interface, so returning the plain object address could yield a wrong
    // pointer once several bases are involved.
    void *GetNamedObject(const char *name, const char *interfaceId, System::IThreadInvoker *) override {
        // Counted before the name is looked at, so a request that ends in nullptr counts as well.
        ++requests;
        if (CoreUtilities::StrEqual(name, "drive")) {
            if (CoreUtilities::StrEqual(interfaceId, IdOf<ICaptureParam>()))
                return static_cast<ICaptureParam *>(&drive);
            if (CoreUtilities::StrEqual(interfaceId, IdOf<IConstCaptureParam>()))
                return static_cast<IConstCaptureParam *>(&drive);
        }
        if (CoreUtilities::StrEqual(name, "label") && CoreUtilities::StrEqual(interfaceId, IdOf<IConstCaptureString>()))
            return static_cast<IConstCaptureString *>(&label);
        return nullptr;
    }

    CCaptureParam drive;
    CCaptureString label{"gain"};
    int requests = 0;
};

class NamedObjectsMTProxyFactory : public ::testing::Test {
protected:
    // An upper bound of 10 leaves room for the 3.0 and 4.0 that the first test writes.
    NamedObjectsMTProxyFactory() { objects.drive.GetInfoRecord().SetMax(10.0); }
    CLoopThread sourceLoop;
    CLoopThread target;
    CObjects objects;
    // Declared last because it takes pointers to the objects and the source loop: they are built
    // before it and destroyed after it.
    CNamedObjectsMTProxyFactory factory{&objects, &sourceLoop};
};

} // namespace

TEST_F(NamedObjectsMTProxyFactory, AnswersTheCaptureObjectOrTheProxyInterfaceOfANewProxy) {
    RunOn(sourceLoop, [&] { objects.drive.SetValue(3.0); });
    RunOn(target, [&] {
        // The cast must name the interface whose identifier was passed, since the void * carries
        // no type to check.
        auto *writable = static_cast<ICaptureParam *>(factory.GetNamedObject("drive", IdOf<ICaptureParam>(), &target));
        ASSERT_NE(nullptr, writable);
        EXPECT_NE(static_cast<ICaptureParam *>(&objects.drive), writable) << "a proxy, never the source";
        EXPECT_EQ(3.0, writable->GetValue());
        writable->SetValue(4.0);
        auto *readOnly = static_cast<IConstCaptureParamProxy *>(
            factory.GetNamedObject("drive", IdOf<IConstCaptureParamProxy>(), &target));
        ASSERT_NE(nullptr, readOnly);
        EXPECT_NE(nullptr, dynamic_cast<CConstCaptureParamMTProxy *>(readOnly));
        EXPECT_EQ(nullptr, dynamic_cast<CCaptureParamMTProxy *>(readOnly)) << "read-only asked, read-only made";
        EXPECT_EQ(4.0, readOnly->GetValue());
        readOnly->Update();
        // The string is requested with no invoker at all, and a working proxy is still expected.
        auto *text =
            static_cast<IConstCaptureString *>(factory.GetNamedObject("label", IdOf<IConstCaptureString>(), nullptr));
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ("gain", text->GetValue());
        // The caller owns what the factory returns. The proxies are deleted inside the target
        // loop, where they were created and used.
        delete writable;
        delete readOnly;
        delete text;
    });
    // Reads the source itself on its own loop, which shows that the 4.0 written through the proxy
    // arrived there and was not only kept in the proxy.
    double stored = 0.0;
    RunOn(sourceLoop, [&] { stored = objects.drive.GetValue(); });
    EXPECT_EQ(4.0, stored);
}

TEST_F(NamedObjectsMTProxyFactory, UnknownNamesAndIdentifiersOutsideTheKindsGiveNothing) {
    // The last member is how many requests should reach CObjects. With 0 the identifier alone
    // rules the request out; with 1 the source was asked and had nothing. "label" as
    // ICaptureStringProxy gives 1: the source offers that string read-only, and no second request
    // for the read-only interface follows.
    struct Case {
        const char *name;
        const char *id;
        int requests;
    } cases[] = {
        {"drive", IdOf<Runtime::IDynamicObject>(), 0}, {"drive", IdOf<IConstParamInfo>(), 0},
        {"missing", IdOf<ICaptureParam>(), 1},         {"label", IdOf<ICaptureStringProxy>(), 1},
        {"drive", IdOf<ICaptureCurve>(), 1},
    };
    for (const Case &c : cases) {
        // Reset per case, so that the count belongs to a single request.
        objects.requests = 0;
        EXPECT_EQ(nullptr, factory.GetNamedObject(c.name, c.id, &target)) << c.name << " " << c.id;
        EXPECT_EQ(c.requests, objects.requests) << c.name << " " << c.id;
    }
}

} // namespace NamedObjectsMTProxyFactoryTest
