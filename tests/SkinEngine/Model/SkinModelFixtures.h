#pragma once
// Shared pieces of the skin model's tests: a model with a log and a record of the entries its
// dictionary receives, exposures that answer a fixed set, and objects that count their deletions.

#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"
#include "Wexel/DataModel/CaptureObjectProxy.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include "SkinEngine/Support/SkinTestSupport.h"
#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace SkinModelFixtures {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using AppEngine::CSkinModel;
using AppEngine::ISkinModelExposure;
using WexelTest::CEventCounter;
using WexelTest::CLambdaCommand;

// Calls a function with the entry it is given.
class CEntryCall : public Core::TIArgCommand<Runtime::IConstDynamicObjectsDictionary::Entry &> {
public:
    explicit CEntryCall(std::function<void(const char *)> call) : m_call(std::move(call)) {}
    void Execute(Runtime::IConstDynamicObjectsDictionary::Entry &entry) override { m_call(entry.id); }

private:
    std::function<void(const char *)> m_call;
};

// Wants exactly the names given, without the parents that an exposure adds.
class CExactNames : public ISkinModelExposure {
public:
    CExactNames(std::initializer_list<const char *> names) : m_names(names.begin(), names.end()) {}
    void AddExposed(const char *name) override { m_names.insert(name); }
    bool IsExposed(const char *name) const override { return m_names.count(name) != 0; }
    void Publish(ISkinModelExposure &, const char *, const char *) const override {}

private:
    std::set<std::string> m_names;
};

// A model with a log, recording the identifiers its dictionary receives in order.
struct SModel {
    SModel() { model.GetObjectsDictionary().GetEntryAddedEvent().AddListener(m_record); }
    ~SModel() { model.GetObjectsDictionary().GetEntryAddedEvent().RemoveListener(m_record); }

    Runtime::IDynamicObject *Find(const char *id) { return model.GetObjectsDictionary().Find(id); }
    template <class I> I *Get(const char *id) {
        Runtime::IDynamicObject *object = Find(id);
        return object ? Runtime::GetInterface<I>(*object) : nullptr;
    }

    SkinTest::CLog log;
    CSkinModel model{nullptr, nullptr, &log};
    std::vector<std::string> added;

private:
    CEntryCall m_record{[this](const char *id) { added.emplace_back(id); }};
};

// A parameter that counts its deletions.
class CCountedParam : public CCaptureParam {
public:
    explicit CCountedParam(int &deletions) : m_deletions(deletions) {}
    ~CCountedParam() override { ++m_deletions; }

private:
    int &m_deletions;
};

// A parameter that stands for a timer proxy: it records its updates and activations.
class CFakeTimerProxy : public CCaptureParam, public virtual AppEngine::ModelForms::ParamTimerProxy {
public:
    explicit CFakeTimerProxy(std::vector<std::string> &events) : m_events(events) {}
    void Update() override { m_events.push_back("update"); }
    void SetActive(bool active) override { m_events.push_back(active ? "active" : "inactive"); }
    void SetRefreshTime(int milliseconds) override { m_refresh = milliseconds; }
    int GetRefreshTime() const override { return m_refresh; }

private:
    std::vector<std::string> &m_events;
    int m_refresh = 50;
};

} // namespace SkinModelFixtures
