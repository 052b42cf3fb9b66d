#include "Wexel/Math/Functions/NamedFunction.h"

#include "FunctionTestSupport.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/BinaryFunction.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

using namespace Wexel::Math;
using FunctionTest::SameValue;
using FunctionTest::SamplePoints;

namespace {

struct NamedFunction {
    const char *name;
    const char *classId;
    const IFunction *(*shared)();
    double (*library)(double);
};

// The identifiers name the classes in stored documents: they must never change.
const NamedFunction NamedFunctions[] = {
    {"Identity", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", GetSharedIdentityFunction, FunctionsLibrary::Identity},
    {"Negate", "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", GetSharedNegateFunction, FunctionsLibrary::Negate},
    {"Square", "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", GetSharedSquareFunction, FunctionsLibrary::Square},
    {"SquareRoot", "{9BA5267D-D300-4315-8C25-BDF46423F139}", GetSharedSquareRootFunction, FunctionsLibrary::SquareRoot},
    {"Exp", "{40211AEA-B310-4254-BE94-B7E5B99CE707}", GetSharedExpFunction, FunctionsLibrary::Exp},
    {"Log", "{7367BBAB-A156-48b9-A512-4F1912C56839}", GetSharedLogFunction, FunctionsLibrary::Log},
    {"NormExp", "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", GetSharedNormExpFunction, FunctionsLibrary::NormExp},
    {"NormLog", "{94E073D9-BACD-49be-B08C-A70980F5E84E}", GetSharedNormLogFunction, FunctionsLibrary::NormLog},
    {"NormExp1", "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", GetSharedNormExp1Function, FunctionsLibrary::NormExp1},
    {"NormLog1", "{10DF14BD-357A-4458-905B-369AD2FD8B21}", GetSharedNormLog1Function, FunctionsLibrary::NormLog1},
    {"NormExp2", "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", GetSharedNormExp2Function, FunctionsLibrary::NormExp2},
    {"NormLog2", "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", GetSharedNormLog2Function, FunctionsLibrary::NormLog2},
    {"NormExp3", "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", GetSharedNormExp3Function, FunctionsLibrary::NormExp3},
    {"NormLog3", "{7F4CF089-3DF2-40e4-83F3-736603B40160}", GetSharedNormLog3Function, FunctionsLibrary::NormLog3},
    {"TodB", "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", GetSharedTodBFunction, FunctionsLibrary::TodB},
    {"FromdB", "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", GetSharedFromdBFunction, FunctionsLibrary::FromdB},
    {"Not", "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", GetSharedNotFunction, FunctionsLibrary::Not},
    {"Cos", "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", GetSharedCosFunction, FunctionsLibrary::Cos},
    {"Sin", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", GetSharedSinFunction, FunctionsLibrary::Sin},
    {"Tan", "{4E0F4888-B561-4e5a-9563-315B667D1E18}", GetSharedTanFunction, FunctionsLibrary::Tan},
    {"Cosh", "{83C7C189-D7BB-4b92-899F-892D82545E44}", GetSharedCoshFunction, FunctionsLibrary::Cosh},
    {"Sinh", "{07429AE8-D018-4df8-B2F3-C9534773818F}", GetSharedSinhFunction, FunctionsLibrary::Sinh},
    {"Tanh", "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", GetSharedTanhFunction, FunctionsLibrary::Tanh},
    {"Floor", "{D40F8690-718C-4618-8C0F-0557C0DE4093}", GetSharedFloorFunction, FunctionsLibrary::Floor},
    {"Ceil", "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", GetSharedCeilFunction, FunctionsLibrary::Ceil},
    {"Round", "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", GetSharedRoundFunction, FunctionsLibrary::Round},
    {"Abs", "{7D162F87-5903-4052-9DE6-1A40211A5812}", GetSharedAbsFunction, FunctionsLibrary::Abs},
};

std::string WithCaseSwapped(const char *id) {
    std::string swapped(id);
    for (char &c : swapped)
        c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
    return swapped;
}

} // namespace

TEST(NamedFunction, SharedInstancesComputeTheirLibraryFunction) {
    for (const NamedFunction &f : NamedFunctions) {
        SCOPED_TRACE(f.name);
        const IFunction *shared = f.shared();
        ASSERT_NE(nullptr, shared);
        EXPECT_EQ(shared, f.shared());
        EXPECT_STREQ(f.classId, shared->GetTypeID());
        for (double x : SamplePoints())
            EXPECT_TRUE(SameValue(f.library(x), shared->Compute(x))) << "at " << x;
    }
}

TEST(NamedFunction, ClonesAreIndependentObjectsOfTheSameClass) {
    for (const NamedFunction &f : NamedFunctions) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<IFunction> clone(f.shared()->Clone());
        ASSERT_NE(nullptr, clone);
        EXPECT_NE(f.shared(), clone.get());
        EXPECT_STREQ(f.shared()->GetTypeID(), clone->GetTypeID());
        clone.reset();
        EXPECT_TRUE(SameValue(f.library(0.3), f.shared()->Compute(0.3)));
    }
}

TEST(NamedFunction, EveryClassIsCreatedByItsIdentifierAsAFunctionOnly) {
    std::set<std::string> identifiers;
    for (const NamedFunction &f : NamedFunctions) {
        SCOPED_TRACE(f.name);
        identifiers.insert(f.classId);
        std::unique_ptr<IFunction> created(Wexel::Runtime::CreateObjectAs<IFunction>(f.classId));
        ASSERT_NE(nullptr, created);
        EXPECT_STREQ(f.classId, created->GetTypeID());
        for (double x : SamplePoints())
            EXPECT_TRUE(SameValue(f.library(x), created->Compute(x))) << "at " << x;

        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(f.classId, IBinaryFunction::InterfaceID));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject(f.classId));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IFunction>(WithCaseSwapped(f.classId).c_str()));
    }
    EXPECT_EQ(std::size(NamedFunctions), identifiers.size());
}

TEST(NamedFunction, FactoryCreatesOnlyItsOwnClass) {
    Wexel::Runtime::IObjectFactory *sinFactory =
        Wexel::Runtime::TObjectFactory<TFunction<&FunctionsLibrary::Sin>, IFunction>::GetInstance();
    const char *sinId = TFunction<&FunctionsLibrary::Sin>::ClassID;
    const char *cosId = TFunction<&FunctionsLibrary::Cos>::ClassID;
    EXPECT_EQ(nullptr, sinFactory->CreateObject(cosId, IFunction::InterfaceID));
    EXPECT_EQ(nullptr, sinFactory->CreateObject(sinId, IBinaryFunction::InterfaceID));
    EXPECT_EQ(nullptr, sinFactory->CreateObject(WithCaseSwapped(sinId).c_str(), IFunction::InterfaceID));
    EXPECT_EQ(nullptr, sinFactory->CreateObject(sinId));
    std::unique_ptr<IFunction> sin(static_cast<IFunction *>(sinFactory->CreateObject(sinId, IFunction::InterfaceID)));
    ASSERT_NE(nullptr, sin);
    EXPECT_EQ(FunctionsLibrary::Sin(1.0), sin->Compute(1.0));
}
