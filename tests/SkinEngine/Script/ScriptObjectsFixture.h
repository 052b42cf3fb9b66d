#pragma once
// A skin script engine over a dictionary of objects made by the test: parameters, strings,
// curves, surfaces, actions, event providers and a collection whose items the test adds and
// removes as a skin collection does. Scripts run with the fixture's log.

#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/DynamicObjectBuilders.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ScriptTest {

// A collection of parameter items "<id>[k].<member>" in a dictionary: a new count is announced,
// the items change, then the change is announced, as a skin collection does it.
class CTestCollection : public Wexel::DataModel::IConstCollection {
public:
    CTestCollection(Wexel::Runtime::IDynamicObjectsDictionary &dictionary, std::string id, std::string member)
        : m_dictionary(dictionary), m_id(std::move(id)), m_member(std::move(member)) {}
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    Wexel::Core::TIArgEventProvider<int> &GetCountChangingEvent() const override { return m_countChanging; }
    Wexel::Core::IEventProvider &GetChangedEvent() const override { return m_changed; }
    bool Prepare() override { return true; }
    void Disconnect() override {}

    void SetCount(int n) {
        m_countChanging.Notify(n);
        while (GetCount() > n) {
            m_dictionary.Remove(ItemId(GetCount() - 1).c_str());
            m_items.pop_back();
        }
        while (GetCount() < n) {
            auto *param = new Wexel::DataModel::Objects::CCaptureParam();
            param->GetInfoRecord().SetMax(1000);
            m_items.push_back(param);
            m_dictionary.Add(
                ItemId(GetCount() - 1).c_str(),
                Wexel::Runtime::MakeDynamicObject(static_cast<Wexel::DataModel::Objects::ICaptureParam *>(param), 1),
                1);
        }
        m_changed.Notify();
    }
    Wexel::DataModel::Objects::CCaptureParam &Item(int k) { return *m_items[static_cast<std::size_t>(k)]; }
    std::string ItemId(int k) const { return m_id + "[" + std::to_string(k) + "]." + m_member; }

private:
    Wexel::Runtime::IDynamicObjectsDictionary &m_dictionary;
    std::string m_id;
    std::string m_member;
    std::vector<Wexel::DataModel::Objects::CCaptureParam *> m_items;
    mutable Wexel::Core::TArgEventProvider<int> m_countChanging;
    mutable Wexel::Core::CEventProvider m_changed;
};

class ScriptObjects : public ::testing::Test {
protected:
    ~ScriptObjects() override {
        m_engine.reset();
        m_dictionary.Clear();
    }

    Wexel::DataModel::Objects::CCaptureParam &AddParam(const char *id, double value = 0) {
        auto *param = new Wexel::DataModel::Objects::CCaptureParam();
        param->GetInfoRecord().SetMin(-1000);
        param->GetInfoRecord().SetMax(1000);
        param->SetValue(value);
        m_dictionary.Add(
            id, Wexel::Runtime::MakeDynamicObject(static_cast<Wexel::DataModel::Objects::ICaptureParam *>(param), 1),
            1);
        return *param;
    }
    // The object, added as its interface I; the dictionary owns it.
    template <class I, class T> T &AddObject(const char *id, T *object) {
        m_dictionary.Add(id, Wexel::Runtime::MakeDynamicObject(static_cast<I *>(object), 1), 1);
        return *object;
    }
    // An object that is only the event provider given.
    void AddEvent(const char *id, Wexel::Core::IEventProvider &provider) {
        auto *object = new Wexel::Runtime::CDynamicObject();
        object->AddInterface<Wexel::Core::IEventProvider>(&provider, 0);
        m_dictionary.Add(id, object, 1);
    }
    CTestCollection &AddCollection(const char *id, const char *member, int count) {
        m_collections.push_back(std::make_unique<CTestCollection>(m_dictionary, id, member));
        CTestCollection &collection = *m_collections.back();
        auto *object = new Wexel::Runtime::CDynamicObject();
        object->AddInterface<Wexel::DataModel::IConstCollection>(&collection, 0);
        m_dictionary.Add(id, object, 1);
        collection.SetCount(count);
        return collection;
    }

    // Declares and binds the dictionary's objects, then (when asked) builds the script sections.
    void Bind(const std::string &sections = std::string(), bool build = true) {
        m_engine = std::make_unique<Wexel::AppEngineAngelScript::CASAppScriptEngine>();
        ASSERT_TRUE(m_engine->Initialize());
        m_engine->GetEngine().GetTimeBudget().SetMilliseconds(500);
        ASSERT_TRUE(m_engine->PreCompileScriptModel(m_dictionary));
        ASSERT_TRUE(m_engine->BuildScriptModel(m_dictionary));
        if (!sections.empty()) {
            ASSERT_TRUE(m_engine->AddScriptSection("skin.as", sections.c_str(), &m_log));
        }
        if (build) {
            ASSERT_TRUE(m_engine->CompileScripts(&m_log)) << Messages();
        }
    }
    // Runs the text as a local script with the log; false when it does not compile or run to its end.
    bool Run(const std::string &text) {
        std::unique_ptr<Wexel::AngelScriptEngine::IASScript> script(
            m_engine->GetEngine().CompileScript(text.c_str(), &m_log, "test", 0));
        return script && script->Execute(&m_log);
    }
    // The declaration of the global variable, as the engine gives it ("Wx::Param gain").
    std::string GlobalDeclaration(const char *name) const {
        asIScriptEngine &engine = *m_engine->GetEngine().GetEngine();
        for (asUINT i = 0; i < engine.GetGlobalPropertyCount(); ++i) {
            const char *found = nullptr;
            int typeId = 0;
            engine.GetGlobalPropertyByIndex(i, &found, nullptr, &typeId);
            if (found && name == std::string(found))
                return std::string(engine.GetTypeDeclaration(typeId, true)) + " " + name;
        }
        return std::string();
    }
    std::string Messages() const {
        std::string all;
        for (const std::string &entry : m_log.Entries())
            all += entry + "\n";
        return all;
    }

    SkinTest::CLog m_log;
    Wexel::AppEngine::CAppObjectsDictionary m_dictionary;
    std::vector<std::unique_ptr<CTestCollection>> m_collections;
    std::unique_ptr<Wexel::AppEngineAngelScript::CASAppScriptEngine> m_engine;
};

} // namespace ScriptTest
