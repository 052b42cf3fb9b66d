// Creation of registered classes by class and interface identifier texts.
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Runtime/StaticFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace ObjectsFactoryTest {

namespace {

using namespace Wexel::Runtime;

// Checks a registry that creates objects from a pair of texts, a class identifier and an interface
// identifier. Explicit instantiations of TStaticFactory register CTriangle, CSquare and
// SPlainValue at load, while CPentagon is registered by hand inside the tests. Creation finds the
// factory for the pair, and the factory checks the pair again before it builds the object. The
// registry is shared by the whole process, so a test that registers a pair must also take it out
// again.
class IShape {
public:
    static constexpr const char *InterfaceID = "{0C4D1C62-6D9E-4A31-9B0B-7F1E2A3B4C5D}";
    virtual int Corners() const = 0;
    virtual ~IShape() = default;
};

class IOther {
public:
    static constexpr const char *InterfaceID = "{5E0B3A11-2C44-4d9a-8E77-0A1B2C3D4E5F}";
    virtual ~IOther() = default;
};

class CTriangle : public IShape {
public:
    static constexpr const char *ClassID = "{A1B2C3D4-1111-4abc-9DEF-000000000003}";
    int Corners() const override { return 3; }
};

// Registered under its own identifier and as IShape.
class CSquare : public IShape {
public:
    static constexpr const char *ClassID = "{A1B2C3D4-1111-4abc-9DEF-000000000004}";
    int Corners() const override { return 4; }
};

// Created by the tests only, through factories registered by hand.
class CPentagon : public IShape, public IOther {
public:
    static constexpr const char *ClassID = "{A1B2C3D4-1111-4abc-9DEF-000000000005}";
    int Corners() const override { return 5; }
};

// Has no ClassID member, so its identifier comes from the TClassID specialisation below.
struct SPlainValue {
    double value;
};

} // namespace

} // namespace ObjectsFactoryTest

// Must stand before the instantiation of TStaticFactory for SPlainValue, which would otherwise use
// the general template.
template <> struct Wexel::Runtime::TClassID<ObjectsFactoryTest::SPlainValue> {
    static const char *Get() { return "{A1B2C3D4-1111-4abc-9DEF-0000000000FF}"; }
};

// An explicit instantiation also instantiates the static member registered, whose initialisation
// performs the registration. Nothing else has to mention the class for it to be creatable.
template struct Wexel::Runtime::TStaticFactory<ObjectsFactoryTest::CTriangle, ObjectsFactoryTest::IShape>;
template struct Wexel::Runtime::TStaticFactory<ObjectsFactoryTest::CSquare, ObjectsFactoryTest::IShape>;
// Without an interface the class is registered under its own identifier twice, as the pair kSquare
// and kSquare. This is what lets CreateObject find it by one text.
template struct Wexel::Runtime::TStaticFactory<ObjectsFactoryTest::CSquare>;
template struct Wexel::Runtime::TStaticFactory<ObjectsFactoryTest::SPlainValue>;

namespace ObjectsFactoryTest {

namespace {

const char *const kTriangle = "{A1B2C3D4-1111-4abc-9DEF-000000000003}";
const char *const kSquare = "{A1B2C3D4-1111-4abc-9DEF-000000000004}";
const char *const kPentagon = "{A1B2C3D4-1111-4abc-9DEF-000000000005}";
const char *const kShape = "{0C4D1C62-6D9E-4A31-9B0B-7F1E2A3B4C5D}";
const char *const kOther = "{5E0B3A11-2C44-4d9a-8E77-0A1B2C3D4E5F}";

TEST(ObjectsFactory, StaticRegistrationsSucceedAtLoad) {
    EXPECT_TRUE((TStaticFactory<CTriangle, IShape>::registered));
    EXPECT_TRUE((TStaticFactory<CSquare, IShape>::registered));
    EXPECT_TRUE(TStaticFactory<CSquare>::registered);
    EXPECT_TRUE(TStaticFactory<SPlainValue>::registered);
    EXPECT_TRUE(IsFactoryRegistered(kTriangle, kShape));
    EXPECT_TRUE(IsFactoryRegistered(kSquare, kSquare));
    // CTriangle is registered as IShape only, so the pair made of its own identifier twice is
    // absent.
    EXPECT_FALSE(IsFactoryRegistered(kTriangle, kTriangle));
}

TEST(ObjectsFactory, CreatesOnlyTheExactPairOfIdentifiers) {
    struct Case {
        const char *classId;
        const char *interfaceId;
        int corners; // 0: nothing is created
    } cases[] = {
        {kTriangle, kShape, 3},
        {kSquare, kShape, 4},
        {"{a1b2c3d4-1111-4abc-9def-000000000003}", kShape, 0},    // class identifier in another case
        {kTriangle, "{0C4D1C62-6D9E-4a31-9B0B-7F1E2A3B4C5D}", 0}, // interface identifier in another case
        {kTriangle, kOther, 0},
        {kTriangle, kTriangle, 0},
        {"{00000000-0000-0000-0000-000000000000}", kShape, 0},
        {"", kShape, 0},
        {kTriangle, "", 0},
        {nullptr, kShape, 0},
        {kTriangle, nullptr, 0},
        {"{A1B2C3D4-1111-4abc-9DEF-000000000003} ", kShape, 0},
    };
    for (const Case &c : cases) {
        // The result is untyped, so the cast is right only because the factory was asked for
        // IShape. In the failing cases it is null, which the unique_ptr accepts.
        std::unique_ptr<IShape> shape(static_cast<IShape *>(CreateObjectByTypeName(c.classId, c.interfaceId)));
        // Null texts are replaced first, because a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.classId ? c.classId : "(null)") + " / " +
                     (c.interfaceId ? c.interfaceId : "(null)"));
        if (c.corners) {
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->Corners(), c.corners);
        } else {
            EXPECT_EQ(shape, nullptr);
        }
    }
}

TEST(ObjectsFactory, ClassIdentifierAloneFindsOnlyClassesRegisteredUnderTheirOwnIdentifier) {
    // Cast to CSquare and not to IShape, because creation by class identifier alone returns the
    // object as its own class.
    std::unique_ptr<CSquare> square(static_cast<CSquare *>(CreateObject(kSquare)));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Corners(), 4);
    // The triangle exists only as a shape, and the identifier of an interface names no class, so
    // both calls give null.
    EXPECT_EQ(CreateObject(kTriangle), nullptr);
    EXPECT_EQ(CreateObject(kShape), nullptr);
}

TEST(ObjectsFactory, TypedCreationUsesTheInterfaceIdentifier) {
    std::unique_ptr<IShape> shape(CreateObjectAs<IShape>(kTriangle));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Corners(), 3);
    EXPECT_EQ(CreateObjectAs<IOther>(kTriangle), nullptr);
}

TEST(ObjectsFactory, ValueTypesAreCreatedValueInitialised) {
    std::unique_ptr<SPlainValue> value(
        static_cast<SPlainValue *>(CreateObject("{A1B2C3D4-1111-4abc-9DEF-0000000000FF}")));
    ASSERT_NE(value, nullptr);
    // A plain new would leave the double indeterminate, as the struct has no initialiser. Zero
    // shows that the factory value-initialises.
    EXPECT_EQ(value->value, 0.0);
}

TEST(ObjectsFactory, FactoryChecksBothIdentifiersItself) {
    IObjectFactory *factory = TObjectFactory<CTriangle, IShape>::GetInstance();
    EXPECT_EQ(factory, (TObjectFactory<CTriangle, IShape>::GetInstance()));
    std::unique_ptr<IShape> shape(static_cast<IShape *>(factory->CreateObject(kTriangle, kShape)));
    EXPECT_NE(shape, nullptr);
    // Without an interface identifier the class itself is asked for, and this factory makes the
    // triangle only as IShape.
    EXPECT_EQ(factory->CreateObject(kTriangle), nullptr);
    EXPECT_EQ(factory->CreateObject(kTriangle, kOther), nullptr);

    // A factory registered under a pair that is not its own never creates anything.
    const char *const unusual = "{A1B2C3D4-1111-4abc-9DEF-0000000000EE}";
    // Registration does not compare the pair with the factory, so it succeeds. Creation then
    // reaches the factory, which rejects the foreign class identifier and returns null.
    ASSERT_TRUE(RegisterStaticFactory(unusual, kShape, factory));
    EXPECT_TRUE(IsFactoryRegistered(unusual, kShape));
    EXPECT_EQ(CreateObjectByTypeName(unusual, kShape), nullptr);
    UnregisterStaticFactory(unusual, kShape);
    EXPECT_FALSE(IsFactoryRegistered(unusual, kShape));
}

TEST(ObjectsFactory, SecondRegistrationOfAPairIsRefusedAndTheFirstStays) {
    IObjectFactory *asShape = TObjectFactory<CPentagon, IShape>::GetInstance();
    IObjectFactory *asOther = TObjectFactory<CPentagon, IOther>::GetInstance();
    ASSERT_TRUE(RegisterStaticFactory(kPentagon, kShape, asShape));
    // The pair is taken, so asOther is refused. The five corners read below come from an object
    // made by asShape.
    EXPECT_FALSE(RegisterStaticFactory(kPentagon, kShape, asOther));
    std::unique_ptr<IShape> shape(static_cast<IShape *>(CreateObjectByTypeName(kPentagon, kShape)));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Corners(), 5);

    ASSERT_TRUE(RegisterStaticFactory(kPentagon, kOther, asOther));
    std::unique_ptr<IOther> other(static_cast<IOther *>(CreateObjectByTypeName(kPentagon, kOther)));
    // CPentagon has two bases, so the pointer must arrive as its IOther part. The dynamic cast
    // then finds the whole object again.
    EXPECT_NE(dynamic_cast<CPentagon *>(other.get()), nullptr);

    // Takes out both pairs for the tests that follow. The next one expects the pentagon not to be
    // registered as a shape.
    UnregisterStaticFactory(kPentagon, kShape);
    UnregisterStaticFactory(kPentagon, kOther);
    EXPECT_EQ(CreateObjectByTypeName(kPentagon, kShape), nullptr);
}

TEST(ObjectsFactory, RegistrationNeedsBothIdentifiersAndAFactory) {
    IObjectFactory *factory = TObjectFactory<CPentagon, IShape>::GetInstance();
    EXPECT_FALSE(RegisterStaticFactory("", "", factory));
    EXPECT_FALSE(RegisterStaticFactory(nullptr, kShape, factory));
    EXPECT_FALSE(RegisterStaticFactory(kPentagon, "", factory));
    EXPECT_FALSE(RegisterStaticFactory(kPentagon, kShape, nullptr));
    // None of the refused calls left an entry behind, not even the one with a valid pair and a
    // null factory.
    EXPECT_FALSE(IsFactoryRegistered(kPentagon, kShape));
}

TEST(ObjectsFactory, KeyIsClassHyphenInterface) {
    // The class comes first, so swapping the two identifiers gives another key, "{B}-{A}".
    EXPECT_EQ(CObjectsFactory::MakeKey("{A}", "{B}"), "{A}-{B}");
}

} // namespace

} // namespace ObjectsFactoryTest
