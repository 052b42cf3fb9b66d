/*
 * Checks how class objects are looked up in a table of two templates and how the factories found
 * there create objects. One template's function yields a working object, the other yields an
 * object together with a failure code, and a shared destruction counter shows when such objects
 * die. The object and lock counts behind CanUnloadNow are global to the process, so a test that
 * kept a reference or a server lock would change the results of those after it.
 */
#include "Platform/DirectShowBase/ClassFactory.h"
#include "Platform/DirectShowBase/Module.h"

#include <gtest/gtest.h>

namespace ClassFactoryTest {

using namespace DirectShowBase;

namespace {

// The three ids differ in their last byte alone, so a lookup that compared less than the whole id
// would confuse them.
const CLSID kWorkingClsid = {0x2f6b1b10, 0x4a2c, 0x4b6e, {0x8c, 0x11, 0x0e, 0x9a, 0x51, 0x7d, 0x2b, 0x01}};
const CLSID kFailingClsid = {0x2f6b1b10, 0x4a2c, 0x4b6e, {0x8c, 0x11, 0x0e, 0x9a, 0x51, 0x7d, 0x2b, 0x02}};
const CLSID kOtherClsid = {0x2f6b1b10, 0x4a2c, 0x4b6e, {0x8c, 0x11, 0x0e, 0x9a, 0x51, 0x7d, 0x2b, 0x03}};

// Grows across the tests without being reset, so they compare it with a value read just before the
// step under test.
int s_destroyed = 0;

class CCountedObject : public CUnknown {
public:
    explicit CCountedObject(IUnknown *outer) : CUnknown(L"Counted", outer) {}
    ~CCountedObject() override { ++s_destroyed; }
};

// Leaves the result parameter unwritten, so the value the factory put there beforehand decides the
// outcome.
CUnknown *CreateWorking(IUnknown *outer, HRESULT *) {
    return new CCountedObject(outer);
}

// Returns a live object along with the failure code, which gives the factory something it has to
// delete.
CUnknown *CreateFailing(IUnknown *outer, HRESULT *result) {
    *result = E_ABORT;
    return new CCountedObject(outer);
}

const CFactoryTemplate kTemplates[] = {
    {L"Working", &kWorkingClsid, CreateWorking, nullptr, nullptr},
    {L"Failing", &kFailingClsid, CreateFailing, nullptr, nullptr},
};

// The caller owns the returned reference. The count passed, 2, has to follow the length of
// kTemplates.
IClassFactory *FactoryOf(REFCLSID clsid) {
    IClassFactory *factory = nullptr;
    EXPECT_EQ(S_OK, GetClassObject(kTemplates, 2, clsid, IID_IClassFactory, reinterpret_cast<void **>(&factory)));
    return factory;
}

} // namespace

TEST(ClassFactoryTest, ClassObjectsExistOnlyForTheTemplatesClasses) {
    // Starts as a non-null value so that the null check below shows that the refused lookup
    // cleared it.
    void *result = reinterpret_cast<void *>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, GetClassObject(kTemplates, 2, kOtherClsid, IID_IClassFactory, &result));
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(E_NOINTERFACE, GetClassObject(kTemplates, 2, kWorkingClsid, IID_IPersist, &result));
    IUnknown *unknown = nullptr;
    EXPECT_EQ(S_OK, GetClassObject(kTemplates, 2, kWorkingClsid, IID_IUnknown, reinterpret_cast<void **>(&unknown)));
    unknown->Release();
}

TEST(ClassFactoryTest, ObjectsAndServerLocksKeepTheModuleLoaded) {
    const LONG before = CBaseObject::GetObjectCount();
    ASSERT_EQ(0, before) << "every object of an earlier test is gone";
    EXPECT_EQ(S_OK, CanUnloadNow());
    IClassFactory *factory = FactoryOf(kWorkingClsid);
    // No object has been created yet, so the factory itself is what keeps the module loaded.
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    IUnknown *object = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void **>(&object)));
    // Lock taken before the factory goes, so that the object and the lock are then the two
    // remaining reasons to stay loaded, removed one at a time below.
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(S_FALSE, CanUnloadNow());
    const int destroyed = s_destroyed;
    object->Release();
    EXPECT_EQ(destroyed + 1, s_destroyed);
    EXPECT_EQ(S_FALSE, CanUnloadNow()) << "the server is still locked";
    // The factory is already released, so its lock is undone through the static call, which works
    // on the same count.
    CBaseObject::LockServer(false);
    EXPECT_EQ(S_OK, CanUnloadNow());
}

TEST(ClassFactoryTest, FailedConstructionIsDeletedAndReported) {
    IClassFactory *factory = FactoryOf(kFailingClsid);
    const int destroyed = s_destroyed;
    IUnknown *object = nullptr;
    EXPECT_EQ(E_ABORT, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void **>(&object)));
    EXPECT_EQ(nullptr, object);
    // The test got no pointer to the failed object, so the rise by one shows that CreateInstance
    // destroyed it.
    EXPECT_EQ(destroyed + 1, s_destroyed);
    factory->Release();
}

TEST(ClassFactoryTest, AggregatedObjectIsHandedOutOnlyAsItsOwnUnknown) {
    IClassFactory *factory = FactoryOf(kWorkingClsid);
    IUnknown *outer = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void **>(&outer)));
    IPersist *persist = nullptr;
    // COM lets an aggregating caller ask for IUnknown alone, because any other interface would
    // delegate its reference counting to the outer object.
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(outer, IID_IPersist, reinterpret_cast<void **>(&persist)));
    IUnknown *inner = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(outer, IID_IUnknown, reinterpret_cast<void **>(&inner)));
    EXPECT_NE(outer, inner);
    inner->Release();
    outer->Release();
    factory->Release();
}

TEST(ClassFactoryTest, ModuleIsTheOneHoldingTheCode) {
    // Holds because the layer is linked into the test executable, whose handle GetModuleHandleW
    // returns for null.
    EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleInstance());
}

} // namespace ClassFactoryTest
