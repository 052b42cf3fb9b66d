// Every class of the framework's core, math library and data model that stored documents recreate
// by identifier is registered at load under exactly the class and interface identifiers those
// documents use, and under no other interface.
#include "Wexel/Core/Containers/LookupTable.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/BasicTypes.h"
#include "Wexel/Core/Serialization/DataObjects/DataBuffer.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Wexel/Math/Functions/BinaryFunctionComposition.h"
#include "Wexel/Math/Functions/CircularLUTFunction.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/ConstantComposition.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/DeprecatedCircularLUTFunction.h"
#include "Wexel/Math/Functions/FunctionProxy.h"
#include "Wexel/Math/Functions/FunctionsCombination.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"
#include "Wexel/Math/Functions/LUTFunction.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"
#include "Wexel/Math/Functions/SweptCurvesFunction.h"
#include "Wexel/Math/Functions/SweptValues.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace StaticRegistrationsTest {

namespace {

namespace C = Wexel::Core;
namespace L = Wexel::Math::FunctionsLibrary;
namespace M = Wexel::Math;
namespace O = Wexel::DataModel::Objects;
namespace S = Wexel::Serialization;
using Wexel::Runtime::CreateObjectByTypeName;
using Wexel::Runtime::IsFactoryRegistered;

// Identifiers are matched as text, including the case of their letters, so the mixture of upper
// and lower case here is part of the value. Tidying "421c" to "421C" would name an interface that
// the registry does not know.
const char *const kFunction = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char *const kBinaryFunction = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
const char *const kConstant = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
const char *const kPropertyValue = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
// The interfaces that every row is tried against to show that it answers no other. An interface
// used by new rows has to be added here as well, or nothing checks that the existing classes stay
// away from it.
const char *const kInterfaces[] = {kFunction, kBinaryFunction, kConstant, kPropertyValue};

// Creates the pair through the registry and checks that the object is of class C, that a basic
// value starts at zero, and that a stored object names the class it was created from.
template <class C, class I> testing::AssertionResult CreatesClass(const char *classId, const char *interfaceId) {
    std::unique_ptr<I> object(static_cast<I *>(CreateObjectByTypeName(classId, interfaceId)));
    // Comes first because all the checks below dereference the object.
    if (!object)
        return testing::AssertionFailure() << "nothing created";
    if constexpr (std::is_arithmetic_v<C>) {
        // C() is zero for arithmetic types. The unary plus in the message promotes a char to int,
        // so a wrong value is printed as a number and not as a character that may be invisible.
        if (*object != C())
            return testing::AssertionFailure() << "created holding " << +*object;
    } else if constexpr (!std::is_same_v<C, I>) {
        // Looks at the real class behind the interface. A factory registered under the right
        // identifiers but building a different function would pass every other test here except,
        // for serializable types, the identifier check below.
        if (!dynamic_cast<C *>(object.get()))
            return testing::AssertionFailure() << "created an object of another class";
    }
    // Applies to interfaces that derive from the serializable one; the basic values have no such
    // method, so this too is decided at compile time. An object reporting another identifier would
    // be stored under it, and then be recreated as the wrong class or not at all.
    if constexpr (std::is_base_of_v<S::ITypeSerializable, I>) {
        const char *typeId = object->GetTypeID();
        // A null identifier is tested before strcmp, which must not receive one, and is replaced
        // by a word in the message for the same reason.
        if (!typeId || std::strcmp(typeId, classId) != 0)
            return testing::AssertionFailure() << "the object's type identifier is " << (typeId ? typeId : "null");
    }
    return testing::AssertionSuccess();
}

// One expected registration: the two identifiers to ask the registry for, and the check that knows
// the C++ types behind them. The strings are not owned; the rows point at literals and at the
// constants above, which live as long as the program.
struct SRegistration {
    // A label for failure messages, not an index: the numbers have gaps, for example from 16 to 20
    // and from 57 to 64, so they must not be used to look up a row.
    int row;
    const char *classId;
    const char *interfaceId; // the class identifier again for a class registered under its own
    // A plain function pointer hides the class and interface types, which lets rows for unrelated
    // classes share one vector. The identifiers are passed in again at the call because the
    // function is instantiated on types alone.
    testing::AssertionResult (*creates)(const char *classId, const char *interfaceId);

    // Compares the text, since equal identifiers need not be the same pointer. It holds for the
    // data buffer, char, float and double.
    bool UnderOwnIdentifier() const { return std::strcmp(classId, interfaceId) == 0; }
};

template <class Class, class Interface = Class>
SRegistration Row(int row, const char *classId, const char *interfaceId = nullptr) {
    // The two defaults belong together. Row<float>(54, id) uses float as its own interface and the
    // class identifier as the interface identifier, giving CreatesClass<float, float> and a row
    // under its own identifier. A row that names an Interface type must also pass that interface's
    // identifier, because the compiler cannot tell when one of them is left out.
    return {row, classId, interfaceId ? interfaceId : classId, &CreatesClass<Class, Interface>};
}

// The response functions of the DSP library, the product's functions, the skin widget's data and
// the plug-in host's values register in their own libraries.
const std::vector<SRegistration> &Registrations() {
    // Built on the first call and then shared by the tests. Taking the address of CreatesClass in
    // Row instantiates it, so each class must be fully defined here, which is why the headers
    // above are needed. Template arguments are part of a class's identity: rows 14, 15 and 16
    // differ just in the interpolator, yet have separate identifiers. In the same way
    // L::Difference appears in row 50 as an operation on functions and in row 69 as a binary
    // function, under different interfaces.
    static const std::vector<SRegistration> rows = {
        Row<M::CConstantFunction, M::IFunction>(3, "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kFunction),
        Row<M::CConstantBinaryFunction, M::IBinaryFunction>(4, "{D21815E0-885C-4996-B493-90E08E953055}",
                                                            kBinaryFunction),
        Row<O::CEmptyDynamicPropertyValue, O::IDynamicPropertyValue>(5, "{161949FE-1A10-44e5-80F6-0B946CA65F5B}",
                                                                     kPropertyValue),
        Row<M::TCircularLUTFunction<C::TLookupTable<float, C::TConstrainedSplineInterpolator<float, float>>>,
            M::IFunction>(6, "{AAC13163-0B6E-4a60-A1BE-257878A0B336}", kFunction),
        Row<M::TCircularLUTFunction<C::TLookupTable<float, C::TLinearInterpolator<float, float>>>, M::IFunction>(
            7, "{1591F27D-516A-4D26-806D-BCAF5444EE31}", kFunction),
        Row<M::TCircularLUTFunction<C::TLookupTable<float, C::TNearestInterpolator<float, float>>>, M::IFunction>(
            8, "{C33C6CF6-09E7-47A3-BDEA-D6859969022E}", kFunction),
        Row<M::TCircularLUTFunction<C::TLookupTable<double, C::TConstrainedSplineInterpolator<double, double>>>,
            M::IFunction>(9, "{F659F5AF-E3E2-455d-82B7-F07A47473B31}", kFunction),
        Row<M::TDeprecatedCircularLUTFunction<C::TLookupTable<float, C::TConstrainedSplineInterpolator<float, float>>>,
            M::IFunction>(10, "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", kFunction),
        Row<M::TLUTFunction<C::TLookupTable<float, C::TConstrainedSplineInterpolator<float, float>>>, M::IFunction>(
            11, "{CBE364D9-829B-4dd4-91B0-69DE39D28923}", kFunction),
        Row<M::TLUTFunction<C::TLookupTable<float, C::TLinearInterpolator<float, float>>>, M::IFunction>(
            12, "{1AB22102-22F5-45b9-BDAF-54B85C61968F}", kFunction),
        Row<M::TLUTFunction<C::TLookupTable<float, C::TNearestInterpolator<float, float>>>, M::IFunction>(
            13, "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", kFunction),
        Row<M::TLUTFunction<C::TLookupTable<double, C::TConstrainedSplineInterpolator<double, double>>>, M::IFunction>(
            14, "{629B2D7F-DC01-4b8f-807A-404F3C396155}", kFunction),
        Row<M::TLUTFunction<C::TLookupTable<double, C::TLinearInterpolator<double, double>>>, M::IFunction>(
            15, "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}", kFunction),
        Row<M::TLUTFunction<C::TLookupTable<double, C::TNearestInterpolator<double, double>>>, M::IFunction>(
            16, "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}", kFunction),
        Row<M::CFunctionsComposition, M::IFunction>(20, "{C6B18AB7-10C4-46c3-975E-91255060ECA9}", kFunction),
        Row<M::TFunction<&L::Abs>, M::IFunction>(21, "{7D162F87-5903-4052-9DE6-1A40211A5812}", kFunction),
        Row<M::TFunction<&L::Ceil>, M::IFunction>(22, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", kFunction),
        Row<M::TFunction<&L::Cos>, M::IFunction>(23, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", kFunction),
        Row<M::TFunction<&L::Cosh>, M::IFunction>(24, "{83C7C189-D7BB-4b92-899F-892D82545E44}", kFunction),
        Row<M::TFunction<&L::Exp>, M::IFunction>(25, "{40211AEA-B310-4254-BE94-B7E5B99CE707}", kFunction),
        Row<M::TFunction<&L::Floor>, M::IFunction>(26, "{D40F8690-718C-4618-8C0F-0557C0DE4093}", kFunction),
        Row<M::TFunction<&L::FromdB>, M::IFunction>(27, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", kFunction),
        Row<M::TFunction<&L::Identity>, M::IFunction>(28, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", kFunction),
        Row<M::TFunction<&L::Log>, M::IFunction>(29, "{7367BBAB-A156-48b9-A512-4F1912C56839}", kFunction),
        Row<M::TFunction<&L::Negate>, M::IFunction>(30, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", kFunction),
        Row<M::TFunction<&L::NormExp1>, M::IFunction>(31, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kFunction),
        Row<M::TFunction<&L::NormExp2>, M::IFunction>(32, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", kFunction),
        Row<M::TFunction<&L::NormExp3>, M::IFunction>(33, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", kFunction),
        Row<M::TFunction<&L::NormExp>, M::IFunction>(34, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", kFunction),
        Row<M::TFunction<&L::NormLog1>, M::IFunction>(35, "{10DF14BD-357A-4458-905B-369AD2FD8B21}", kFunction),
        Row<M::TFunction<&L::NormLog2>, M::IFunction>(36, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", kFunction),
        Row<M::TFunction<&L::NormLog3>, M::IFunction>(37, "{7F4CF089-3DF2-40e4-83F3-736603B40160}", kFunction),
        Row<M::TFunction<&L::NormLog>, M::IFunction>(38, "{94E073D9-BACD-49be-B08C-A70980F5E84E}", kFunction),
        Row<M::TFunction<&L::Not>, M::IFunction>(39, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", kFunction),
        Row<M::TFunction<&L::Round>, M::IFunction>(40, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", kFunction),
        Row<M::TFunction<&L::Sin>, M::IFunction>(41, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", kFunction),
        Row<M::TFunction<&L::Sinh>, M::IFunction>(42, "{07429AE8-D018-4df8-B2F3-C9534773818F}", kFunction),
        Row<M::TFunction<&L::Square>, M::IFunction>(43, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", kFunction),
        Row<M::TFunction<&L::SquareRoot>, M::IFunction>(44, "{9BA5267D-D300-4315-8C25-BDF46423F139}", kFunction),
        Row<M::TFunction<&L::Tan>, M::IFunction>(45, "{4E0F4888-B561-4e5a-9563-315B667D1E18}", kFunction),
        Row<M::TFunction<&L::Tanh>, M::IFunction>(46, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", kFunction),
        Row<M::TFunction<&L::TodB>, M::IFunction>(47, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", kFunction),
        Row<M::TFunctionsOperation<&L::Product>, M::IFunction>(49, "{3D5E106B-C306-476c-8817-24E755168A5C}", kFunction),
        Row<M::TFunctionsOperation<&L::Difference>, M::IFunction>(50, "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}",
                                                                  kFunction),
        Row<S::CDataBuffer>(52, "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"),
        Row<char>(53, "{48317915-FFB3-43b3-BE98-21A9441D79C3}"),
        Row<float>(54, "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}"),
        Row<double>(55, "{78341601-E4A6-4c98-88F4-79B2619C9AE1}"),
        Row<M::TFunctionsOperation<&L::Sum>, M::IFunction>(56, "{B8280134-87FF-44ae-809E-1B645160B214}", kFunction),
        Row<M::TFunctionsOperation<&L::Division>, M::IFunction>(57, "{41B8F3B2-540C-4c85-B874-FFA435C71129}",
                                                                kFunction),
        Row<M::CConstant, M::IConstant>(64, "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kConstant),
        Row<M::CSweptValues, M::IFunction>(65, "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", kFunction),
        Row<M::CSweptCurvesFunction, M::IBinaryFunction>(66, "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", kBinaryFunction),
        Row<M::TBinaryFunction<&L::And>, M::IBinaryFunction>(67, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}",
                                                             kBinaryFunction),
        Row<M::TBinaryFunction<&L::Average>, M::IBinaryFunction>(68, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}",
                                                                 kBinaryFunction),
        Row<M::TBinaryFunction<&L::Difference>, M::IBinaryFunction>(69, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}",
                                                                    kBinaryFunction),
        Row<M::TBinaryFunction<&L::Distance>, M::IBinaryFunction>(70, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}",
                                                                  kBinaryFunction),
        Row<M::TBinaryFunction<&L::Division>, M::IBinaryFunction>(71, "{B5669294-5F80-4c67-B405-5D4B61363532}",
                                                                  kBinaryFunction),
        Row<M::TBinaryFunction<&L::Equality>, M::IBinaryFunction>(72, "{63B8D979-D152-438a-87B6-B48231AA2B6E}",
                                                                  kBinaryFunction),
        Row<M::TBinaryFunction<&L::GreaterThan>, M::IBinaryFunction>(73, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}",
                                                                     kBinaryFunction),
        Row<M::TBinaryFunction<&L::GreaterThanEqual>, M::IBinaryFunction>(74, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}",
                                                                          kBinaryFunction),
        Row<M::TBinaryFunction<&L::LowerThan>, M::IBinaryFunction>(75, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}",
                                                                   kBinaryFunction),
        Row<M::TBinaryFunction<&L::LowerThanEqual>, M::IBinaryFunction>(76, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}",
                                                                        kBinaryFunction),
        Row<M::TBinaryFunction<&L::Max>, M::IBinaryFunction>(77, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}",
                                                             kBinaryFunction),
        Row<M::TBinaryFunction<&L::Min>, M::IBinaryFunction>(78, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}",
                                                             kBinaryFunction),
        Row<M::TBinaryFunction<&L::Module>, M::IBinaryFunction>(79, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}",
                                                                kBinaryFunction),
        Row<M::TBinaryFunction<&L::Modulo>, M::IBinaryFunction>(80, "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}",
                                                                kBinaryFunction),
        Row<M::TBinaryFunction<&L::NotEqual>, M::IBinaryFunction>(81, "{BA4B3571-18B4-41af-90BE-C43889CFB186}",
                                                                  kBinaryFunction),
        Row<M::TBinaryFunction<&L::Or>, M::IBinaryFunction>(82, "{31547569-62DE-4f2d-817B-E272ACD7E188}",
                                                            kBinaryFunction),
        Row<M::TBinaryFunction<&L::Power>, M::IBinaryFunction>(83, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}",
                                                               kBinaryFunction),
        Row<M::TBinaryFunction<&L::Product>, M::IBinaryFunction>(84, "{6CD1764A-CCA1-4872-B522-E5D286388A08}",
                                                                 kBinaryFunction),
        Row<M::TBinaryFunction<&L::Sum>, M::IBinaryFunction>(85, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}",
                                                             kBinaryFunction),
        Row<M::TBinaryFunction<&L::X>, M::IBinaryFunction>(86, "{665E9CCB-3130-40d1-A010-CF45501EF826}",
                                                           kBinaryFunction),
        Row<M::TBinaryFunction<&L::Y>, M::IBinaryFunction>(87, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}",
                                                           kBinaryFunction),
        Row<M::CConstantsCombination, M::IConstant>(88, "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kConstant),
        Row<M::CConstantComposition, M::IConstant>(89, "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kConstant),
        Row<M::CFunctionsCombination, M::IFunction>(90, "{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kFunction),
        Row<M::CFunctionProxy, M::IFunction>(91, "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunction),
        Row<M::CBinaryFunctionsCombination, M::IBinaryFunction>(92, "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}",
                                                                kBinaryFunction),
        Row<M::CBinaryFunctionComposition, M::IBinaryFunction>(93, "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}",
                                                               kBinaryFunction),
        Row<M::CBinaryFunctionProxy, M::IBinaryFunction>(94, "{3F409A8F-20F5-4531-80DA-99441215C125}", kBinaryFunction),
    };
    // The vector is static, so the reference stays valid and the tests can walk the rows without
    // copying them.
    return rows;
}

// Turns upper case letters to lower case and the reverse, leaving digits, braces and hyphens
// alone: "{7E4c-" becomes "{7e4C-". The result differs from the input only if there is at least
// one letter, which the test using it relies on.
std::string SwapCase(const char *text) {
    std::string swapped(text);
    // The characters are changed in place in the copy. They go through unsigned char because the
    // cctype functions are undefined for negative values, which a plain char can hold.
    for (char &c : swapped)
        c = std::isupper(static_cast<unsigned char>(c))
                ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return swapped;
}

// Asks the registry about each row and then has the row build and inspect its object. The checks
// are non-fatal, so one broken registration does not hide the state of the rows after it.
TEST(StaticRegistrations, EveryClassIsCreatedByItsClassAndInterfaceIdentifiers) {
    for (const SRegistration &r : Registrations()) {
        // All rows fail on the same source line, so the row number and the class identifier are
        // attached to tell them apart. The trace lasts for one pass of the loop.
        SCOPED_TRACE(testing::Message() << "row " << r.row << " " << r.classId);
        // Asked apart from the creation below, so the output distinguishes a pair that is not
        // registered from one whose factory gives the wrong object.
        EXPECT_TRUE(IsFactoryRegistered(r.classId, r.interfaceId));
        // The result carries its own message, which the macro prints on failure, so the reason
        // given inside CreatesClass is not lost.
        EXPECT_TRUE(r.creates(r.classId, r.interfaceId));
    }
}

// The reverse of the previous test: a class that also answered under a wrong interface would be
// handed out as a type it does not implement.
TEST(StaticRegistrations, NoClassAnswersAnotherInterfaceOrItsIdentifierAlone) {
    for (const SRegistration &r : Registrations()) {
        SCOPED_TRACE(testing::Message() << "row " << r.row << " " << r.classId);
        for (const char *interfaceId : kInterfaces) {
            // Leaves out the row's own interface, so a function row is tried against the other
            // three. The rows registered under their own identifier match none of the four and are
            // tried against all of them.
            if (std::strcmp(interfaceId, r.interfaceId) != 0) {
                EXPECT_FALSE(IsFactoryRegistered(r.classId, interfaceId)) << interfaceId;
            }
        }
        // The expected answer comes from the row: true where the class is its own interface, false
        // elsewhere. A float is found by its identifier given twice, while a constant function
        // needs its interface's identifier.
        EXPECT_EQ(r.UnderOwnIdentifier(), IsFactoryRegistered(r.classId, r.classId));
    }
}

// Fixes the lookup as case sensitive. A registry that ignored case would pass the other tests, so
// this is the one that notices such a change.
TEST(StaticRegistrations, IdentifiersInAnotherCaseAreUnknown) {
    for (const SRegistration &r : Registrations()) {
        SCOPED_TRACE(testing::Message() << "row " << r.row << " " << r.classId);
        // Kept in named strings because the calls below receive raw pointers into them, which must
        // stay valid until each call has returned.
        const std::string swappedClass = SwapCase(r.classId);
        const std::string swappedInterface = SwapCase(r.interfaceId);
        // One identifier is altered at a time, the other staying exact. Altering both at once
        // would still pass if the registry compared just one of them exactly.
        EXPECT_FALSE(IsFactoryRegistered(swappedClass.c_str(), r.interfaceId));
        EXPECT_FALSE(IsFactoryRegistered(r.classId, swappedInterface.c_str()));
        // Creation has to agree with the query: an unknown pair gives a null pointer, which is the
        // result CreatesClass tests for before it uses an object.
        EXPECT_EQ(nullptr, CreateObjectByTypeName(swappedClass.c_str(), r.interfaceId));
    }
}

} // namespace

} // namespace StaticRegistrationsTest
