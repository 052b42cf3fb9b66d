#include "Wexel/Math/Functions/NamedBinaryFunction.h"

#include "FunctionTestSupport.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/Function.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace Wexel::Math;
using FunctionTest::SameValue;
using FunctionTest::SamplePoints;

namespace {

struct NamedBinaryFunction {
    const char *name;
    const char *classId;
    const IBinaryFunction &(*shared)();
    double (*library)(double, double);
};

// The identifiers name the classes in stored documents: they must never change.
const NamedBinaryFunction NamedBinaryFunctions[] = {
    {"Average", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", GetSharedAverageFunction, FunctionsLibrary::Average},
    {"Max", "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", GetSharedMaxFunction, FunctionsLibrary::Max},
    {"Min", "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", GetSharedMinFunction, FunctionsLibrary::Min},
    {"Sum", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", GetSharedSumFunction, FunctionsLibrary::Sum},
    {"Difference", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", GetSharedDifferenceFunction, FunctionsLibrary::Difference},
    {"Product", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", GetSharedProductFunction, FunctionsLibrary::Product},
    {"Power", "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", GetSharedPowerFunction, FunctionsLibrary::Power},
    {"Division", "{B5669294-5F80-4c67-B405-5D4B61363532}", GetSharedDivisionFunction, FunctionsLibrary::Division},
    {"Module", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", GetSharedModuleFunction, FunctionsLibrary::Module},
    {"Distance", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", GetSharedDistanceFunction, FunctionsLibrary::Distance},
    {"Equality", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", GetSharedEqualityFunction, FunctionsLibrary::Equality},
    {"NotEqual", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", GetSharedNotEqualFunction, FunctionsLibrary::NotEqual},
    {"LowerThan", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", GetSharedLowerThanFunction, FunctionsLibrary::LowerThan},
    {"LowerThanEqual", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", GetSharedLowerThanEqualFunction,
     FunctionsLibrary::LowerThanEqual},
    {"GreaterThan", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", GetSharedGreaterThanFunction,
     FunctionsLibrary::GreaterThan},
    {"GreaterThanEqual", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", GetSharedGreaterThanEqualFunction,
     FunctionsLibrary::GreaterThanEqual},
    {"And", "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", GetSharedAndFunction, FunctionsLibrary::And},
    {"Or", "{31547569-62DE-4f2d-817B-E272ACD7E188}", GetSharedOrFunction, FunctionsLibrary::Or},
    {"Modulo", "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", GetSharedModuloFunction, FunctionsLibrary::Modulo},
    {"X", "{665E9CCB-3130-40d1-A010-CF45501EF826}", GetSharedXFunction, FunctionsLibrary::X},
    {"Y", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", GetSharedYFunction, FunctionsLibrary::Y},
};

// A coarser grid than the one-variable tests: every pair of it is evaluated.
std::vector<double> GridPoints() {
    std::vector<double> grid;
    for (std::size_t i = 0; i < SamplePoints().size(); i += 3)
        grid.push_back(SamplePoints()[i]);
    return grid;
}

} // namespace

TEST(NamedBinaryFunction, SharedInstancesComputeTheirLibraryFunction) {
    const std::vector<double> grid = GridPoints();
    for (const NamedBinaryFunction &f : NamedBinaryFunctions) {
        SCOPED_TRACE(f.name);
        const IBinaryFunction &shared = f.shared();
        EXPECT_EQ(&shared, &f.shared());
        EXPECT_STREQ(f.classId, shared.GetTypeID());
        for (double x : grid)
            for (double y : grid)
                EXPECT_TRUE(SameValue(f.library(x, y), shared.Compute(x, y))) << "at " << x << ", " << y;
    }
}

TEST(NamedBinaryFunction, ArgumentsReachTheLibraryInOrder) {
    EXPECT_EQ(1.0, GetSharedXFunction().Compute(1, 2));
    EXPECT_EQ(2.0, GetSharedYFunction().Compute(1, 2));
    EXPECT_EQ(-1.0, GetSharedDifferenceFunction().Compute(1, 2));
    EXPECT_EQ(8.0, GetSharedPowerFunction().Compute(2, 3));
    EXPECT_EQ(1.0, GetSharedLowerThanFunction().Compute(1, 2));
    EXPECT_EQ(5.0, GetSharedModuleFunction().Compute(3, 4));
    EXPECT_EQ(1.0, GetSharedDistanceFunction().Compute(3, 4));
}

TEST(NamedBinaryFunction, ClonesAreIndependentObjectsOfTheSameClass) {
    for (const NamedBinaryFunction &f : NamedBinaryFunctions) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<IBinaryFunction> clone(f.shared().Clone());
        ASSERT_NE(nullptr, clone);
        EXPECT_NE(&f.shared(), clone.get());
        EXPECT_STREQ(f.classId, clone->GetTypeID());
        EXPECT_TRUE(SameValue(f.library(3.5, -2.0), clone->Compute(3.5, -2.0)));
        clone.reset();
        EXPECT_TRUE(SameValue(f.library(3.5, -2.0), f.shared().Compute(3.5, -2.0)));
    }
}

TEST(NamedBinaryFunction, EveryClassIsCreatedByItsIdentifierAsABinaryFunctionOnly) {
    std::set<std::string> identifiers;
    for (const NamedBinaryFunction &f : NamedBinaryFunctions) {
        SCOPED_TRACE(f.name);
        identifiers.insert(f.classId);
        std::unique_ptr<IBinaryFunction> created(Wexel::Runtime::CreateObjectAs<IBinaryFunction>(f.classId));
        ASSERT_NE(nullptr, created);
        EXPECT_STREQ(f.classId, created->GetTypeID());
        EXPECT_TRUE(SameValue(f.library(7.9, 3.2), created->Compute(7.9, 3.2)));

        std::string lowerCase(f.classId);
        for (char &c : lowerCase)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IBinaryFunction>(lowerCase.c_str()));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(f.classId, IFunction::InterfaceID));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject(f.classId));
    }
    EXPECT_EQ(std::size(NamedBinaryFunctions), identifiers.size());
}
