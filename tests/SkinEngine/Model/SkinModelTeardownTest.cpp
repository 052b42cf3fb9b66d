// Models of a realistic size (thousands of objects with their sub-objects, formulas over them,
// links, groups, persistence) torn down in every order a skin produces: destroyed at once,
// cleared first, with objects removed first, and with the objects of an inner model removed from
// an outer one before the inner model goes. The sanitizers watch every teardown.
#include "SkinEngine/Model/SkinModelFixtures.h"

#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureParamLink.h"
#include "Wexel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Wexel/SkinEngine/Model/ObjectsGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SkinModelTeardownTest {

using namespace SkinModelFixtures;

// A realistic skin: a thousand objects of each kind.
constexpr int kLarge = 1000;

std::string Id(const char *kind, int i) {
    return kind + std::to_string(i);
}

CParametrizedCaptureParam *Sum() {
    return new CParametrizedCaptureParam(
        TParametrizedFunctionFormulaBuilder<Math::IConstant>::CreateFromFormula("a + b.max"));
}

// Fills a model with count parameters, strings and curves, a formula over two parameters per
// parameter, a link per parameter, a group of ten members per ten parameters; every parameter is
// persistent. With formulasFirst, each formula is registered before the parameters it follows.
void Fill(CSkinModel &model, int count, bool formulasFirst) {
    std::vector<CParametrizedCaptureParam *> formulas;
    if (formulasFirst)
        for (int i = 0; i < count; ++i) {
            formulas.push_back(Sum());
            ASSERT_TRUE(model.AddConstParamWrapper(Id("f", i).c_str(), formulas.back(), nullptr, 1));
        }
    for (int i = 0; i < count; ++i) {
        auto *param = new CCaptureParam;
        param->GetInfoRecord().SetMax(i + 1);
        ASSERT_TRUE(model.AddParam(Id("p", i).c_str(), param, nullptr, 1));
        ASSERT_TRUE(model.AddString(Id("s", i).c_str(), new CCaptureString("text"), nullptr, 1));
        ASSERT_TRUE(model.AddCurve(Id("c", i).c_str(), new CCaptureCurve, nullptr, 1));
        ASSERT_TRUE(model.AddPersistentObject(Id("p", i).c_str(), nullptr, true));
    }
    if (!formulasFirst)
        for (int i = 0; i < count; ++i) {
            formulas.push_back(Sum());
            ASSERT_TRUE(model.AddConstParamWrapper(Id("f", i).c_str(), formulas.back(), nullptr, 1));
        }
    auto param = [&model](const std::string &id) {
        return Runtime::GetInterface<ICaptureParam>(*model.GetObjectsDictionary().Find(id.c_str()));
    };
    for (int i = 0; i < count; ++i) {
        formulas[i]->ConnectParamVariable("a", *param(Id("p", i)));
        formulas[i]->ConnectParamVariable("b.max", *param(Id("p", (i + 1) % count) + ".max"));
        auto *link = new CCaptureParamLink(param(Id("p", i)), param(Id("p", (i + 7) % count)));
        model.AddDisconnectAndPause(*link, true);
    }
    for (int g = 0; g < count / 10; ++g) {
        auto *group = new AppEngine::CObjectsGroup;
        for (int m = 0; m < 10; ++m)
            group->AddObject(Id("m", m).c_str(), model.GetObjectsDictionary().Find(Id("p", g * 10 + m).c_str()));
        ASSERT_TRUE(model.AddObjectsGroup(Id("g", g).c_str(), group, nullptr, 1));
    }
    model.Enable(true);
}

enum class EOrder { Destroyed, Cleared, HalfRemovedFirst, DisconnectedThenCleared };

// Fills a model and takes it down in the order given.
void FillAndTearDown(int count, bool formulasFirst, EOrder order) {
    SModel m;
    Fill(m.model, count, formulasFirst);
    ASSERT_TRUE(m.log.Errors().empty());
    auto *p3 = m.Get<ICaptureParam>("p3");
    auto *f3 = m.Get<IConstCaptureParam>("f3");
    p3->SetValue(2);
    EXPECT_EQ(2 + 5, f3->GetValue());
    switch (order) {
    case EOrder::Destroyed:
        break;
    case EOrder::Cleared:
        m.model.Clear();
        EXPECT_EQ(nullptr, m.Find("p3"));
        break;
    case EOrder::HalfRemovedFirst:
        for (int i = 0; i < count; i += 2) {
            m.model.RemoveObject(Id("p", i).c_str());
            m.model.RemoveObject(Id("f", i).c_str());
        }
        EXPECT_EQ(nullptr, m.Find("p2.max"));
        EXPECT_EQ(nullptr, m.Find("p2.value_changed"));
        EXPECT_NE(nullptr, m.Find("p3.max"));
        break;
    case EOrder::DisconnectedThenCleared:
        m.model.DisconnectAll();
        p3->SetValue(1);
        EXPECT_EQ(2 + 5, f3->GetValue());
        m.model.Clear();
        break;
    }
}

TEST(SkinModelTeardown, ModelsGoInEveryOrder) {
    for (bool formulasFirst : {false, true})
        for (EOrder order :
             {EOrder::Destroyed, EOrder::Cleared, EOrder::HalfRemovedFirst, EOrder::DisconnectedThenCleared})
            FillAndTearDown(50, formulasFirst, order);
}

TEST(SkinModelTeardown, LargeModelsGo) {
    FillAndTearDown(kLarge, true, EOrder::HalfRemovedFirst);
    FillAndTearDown(kLarge, false, EOrder::Destroyed);
}

TEST(SkinModelTeardown, AnInnerModelsObjectsLeaveTheOuterModelBeforeTheyGo) {
    SModel outer;
    {
        SModel inner;
        for (int i = 0; i < kLarge; ++i) {
            auto *param = new CCaptureParam;
            ASSERT_TRUE(inner.model.AddParam(Id("p", i).c_str(), param, nullptr, 1));
            ASSERT_TRUE(outer.model.AddConstParam(Id("item.p", i).c_str(), param, nullptr, 0));
            auto *text = new CCaptureString;
            ASSERT_TRUE(inner.model.AddString(Id("s", i).c_str(), text, nullptr, 1));
            ASSERT_TRUE(outer.model.AddConstString(Id("item.s", i).c_str(), text, nullptr, 0));
        }
        outer.model.AddPersistentObject("item.p1", nullptr, true);
        // The outer model names them after the item; each goes with its sub-objects.
        for (int i = 0; i < kLarge; ++i) {
            outer.model.RemoveObject(Id("item.p", i).c_str());
            outer.model.RemoveObject(Id("item.s", i).c_str());
        }
        std::unique_ptr<Containers::IConstValueIterator<const char *>> ids(
            outer.model.GetObjectsDictionary().CreateIdsIterator());
        ids->Reset();
        EXPECT_TRUE(ids->IsDone());
    }
    outer.model.Clear();
}

TEST(SkinModelTeardown, RemovingAModelsObjectsFromAnotherTakesTheSameIdentifiers) {
    SModel outer, inner;
    CCaptureParam shared;
    ASSERT_TRUE(outer.model.AddConstParam("gain", &shared, nullptr, 0));
    ASSERT_TRUE(outer.model.AddParam("kept", new CCaptureParam, nullptr, 1));
    ASSERT_TRUE(inner.model.AddConstParam("gain", &shared, nullptr, 0));
    AppEngine::RemoveModelObjects(outer.model, inner.model);
    EXPECT_EQ(nullptr, outer.Find("gain"));
    EXPECT_EQ(nullptr, outer.Find("gain.max"));
    EXPECT_NE(nullptr, outer.Find("kept"));
    EXPECT_NE(nullptr, inner.Find("gain.max"));
    inner.model.Clear();
    outer.model.Clear();
}

} // namespace SkinModelTeardownTest
