/*
 * Keeps a slot's hosted parameters tied to skin controls through the table stored in the mapping
 * property. Edits copy that table, change the copy in MapParameter and store it; the property's
 * change event then runs RebuildMappedParameters, which recreates the links, labels and indicators
 * from what is stored. Learn mode puts a listener on each offered parameter, and an event of an
 * armed one goes through the same edit path. Connect supplies the targets and SetPluginParameters
 * the plug-in; objects that listen to the plug-in are dropped before its parameters are replaced.
 */
#include "Wexel/Audio/PluginHost/Mapping/PluginParamsMapping.h"

#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"
#include "Wexel/Audio/PluginHost/Mapping/MappedParameter.h"
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/StringInfo.h"

#include <algorithm>
#include <string>

namespace Wexel::Audio::PluginHost {

namespace {

// Gives an empty text for a missing name, because the results are used to build std::string
// objects, which must not be made from null.
const char *NameOf(const DataModel::IConstObjectInfo &info) {
    const char *name = info.GetName();
    return name ? name : "";
}

// Deletes an object on the invoker's thread, after the handlers queued before it; deleted with
// the command when the invoker can no longer run it.
template <class T> class CDeleteCommand : public Core::ICommand {
public:
    explicit CDeleteCommand(std::unique_ptr<T> object) : m_object(std::move(object)) {}
    void Execute() override { m_object.reset(); }

private:
    std::unique_ptr<T> m_object;
};

} // namespace

// While armed, any event of its hosted parameter assigns that parameter.
class CPluginParamsMapping::CParamLearner : public CParameterListener {
public:
    CParamLearner(CPluginParamsMapping &owner, System::IThreadInvoker *invoker,
                  DataModel::Objects::ICaptureParam &hosted, int32_t index, bool armed)
        : CParameterListener(invoker, hosted), m_owner(owner), m_index(index), m_armed(armed) {}
    // Disconnects here and not only in the base class: once this destructor has finished, events
    // would no longer reach the overrides below.
    ~CParamLearner() override { Disconnect(); }

    int32_t GetIndex() const { return m_index; }
    bool IsArmed() const { return m_armed; }
    void SetArmed(bool armed) { m_armed = armed; }

protected:
    void OnCapture() override { Learn(); }
    void OnValueChanged() override { Learn(); }
    void OnRelease() override { Learn(); }

private:
    void Learn() {
        if (m_armed && GetListened())
            m_owner.Learn(*this);
    }

    CPluginParamsMapping &m_owner;
    int32_t m_index;
    bool m_armed;
};

class CPluginParamsMapping::CRebuildCommand : public Core::ICommand {
public:
    explicit CRebuildCommand(CPluginParamsMapping &owner) : m_owner(owner) {}
    void Execute() override { m_owner.RebuildMappedParameters(); }

private:
    CPluginParamsMapping &m_owner;
};

CPluginParamsMapping::CPluginParamsMapping() : m_onMappingChanged(new CRebuildCommand(*this)) {}

CPluginParamsMapping::~CPluginParamsMapping() {
    Disconnect();
}

void CPluginParamsMapping::Connect(const CParamsMappingTargets &targets, int32_t slot) {
    // Must come before the new targets are stored, since the change listener has to be removed
    // from the old property.
    Disconnect();
    m_targets = targets;
    m_slot = slot;
    if (m_targets.mappingProperty)
        m_targets.mappingProperty->GetValueChangedEventProvider().AddListener(*m_onMappingChanged);
    RebuildMappedParameters();
}

void CPluginParamsMapping::Disconnect() {
    // Comes first because clearing still needs the old targets: the invoker for deferred deletion,
    // the table, the labels and the indicators.
    LetGoOfPlugin();
    m_parameters = nullptr;
    if (m_targets.mappingProperty)
        m_targets.mappingProperty->GetValueChangedEventProvider().RemoveListener(*m_onMappingChanged);
    m_targets = CParamsMappingTargets();
    m_slot = -1;
}

void CPluginParamsMapping::SetPluginParameters(CParams *parameters) {
    if (parameters == m_parameters)
        return;
    // Runs while m_parameters still names the old plug-in. With no old plug-in it returns at once
    // and leaves m_learn alone, which is how a learn request made on an empty slot survives until
    // the test below. When one plug-in replaces another, m_learn is already false there.
    LetGoOfPlugin();
    m_parameters = parameters;
    if (m_learn)
        StartLearning();
    RebuildMappedParameters();
}

void CPluginParamsMapping::LetGoOfPlugin() {
    if (!m_parameters)
        return;
    m_learn = false;
    StopLearning();
    ClearMappedParameters();
}

const CParamsMappingTable *CPluginParamsMapping::GetStoredTable() const {
    if (!m_targets.mappingProperty)
        return nullptr;
    return static_cast<const CParamsMappingTable *>(
        m_targets.mappingProperty->GetValue().GetInterface(CParamsMappingTable::ClassID));
}

int32_t CPluginParamsMapping::GetParamsCount() const {
    return m_parameters ? m_parameters->GetCount() : 0;
}

void CPluginParamsMapping::SetText(DataModel::Objects::ICaptureString *target, const char *text) {
    if (!target)
        return;
    target->Capture();
    target->SetValue(text);
    target->Release();
}

void CPluginParamsMapping::SetParam(DataModel::Objects::ICaptureParam *target, double value) {
    if (!target)
        return;
    target->Capture();
    target->SetValue(value);
    target->Release();
}

// Works as a toggle on the given table: mapping a parameter that the slot already holds frees its
// entry. The control's value and the message are set here, before the caller stores the table.
bool CPluginParamsMapping::MapParameter(CParamsMappingTable &table, int32_t p) {
    const int32_t current = m_slot;
    if (p == -1) {
        for (int32_t i = 0; i < table.GetCount(); ++i)
            if (table[i].pluginPropIndex == current)
                table[i].Reset();
        return true;
    }
    bool found = false;
    int32_t free = -1;
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        CParamsMappingTable::PluginParamIndex &entry = table[i];
        if (entry.pluginPropIndex == current) {
            if (entry.paramIndex == p) {
                entry.Reset();
                found = true;
            }
        } else if (free < 0 && entry.IsEmpty()) {
            // Remembers the first empty entry, but the loop goes on, since a later entry may
            // already hold p and must then be freed instead.
            free = i;
        }
    }
    if (found)
        return true;
    const int32_t controlsCount = static_cast<int32_t>(m_targets.controls.size());
    if (free < 0) {
        // The table grows by one entry at a time and only up to the number of controls. With 4
        // controls and 2 taken entries it grows to 3 and entry 2 is used; with 4 taken entries the
        // mapping fails.
        if (table.GetCount() >= controlsCount)
            return false;
        table.SetCount(table.GetCount() + 1);
        free = table.GetCount() - 1;
    }
    table[free] = CParamsMappingTable::PluginParamIndex(current, p);
    DataModel::Objects::ICaptureParam *control = free < controlsCount ? m_targets.controls[free] : nullptr;
    if (control && m_parameters && p < m_parameters->GetCount()) {
        DataModel::Objects::ICaptureParam &hosted = m_parameters->GetAt(p);
        // The value travels as a position, so the control takes the parameter's current setting
        // even when the two have different value ranges.
        const double position = hosted.GetInfo().GetPositionMapper().ValueToPosition(hosted.GetValue());
        SetParam(control, control->GetInfo().GetPositionMapper().PositionToValue(position));
        const std::string message =
            std::string(NameOf(hosted.GetInfo())) + " mapped to " + NameOf(control->GetInfo());
        SetText(m_targets.message, message.c_str());
    }
    return true;
}

bool CPluginParamsMapping::MapParameterAndStore(int32_t p) {
    DataModel::Objects::ICaptureCustomProperty *property = m_targets.mappingProperty;
    if (!property || m_slot == -1)
        return false;
    const CParamsMappingTable *stored = GetStoredTable();
    property->Capture();
    // Stays empty when the property holds no mapping table, so the first successful mapping stores
    // a new one.
    CParamsMappingTable working;
    if (stored)
        working = *stored;
    const bool mapped = MapParameter(working, p);
    if (mapped)
        property->SetValue(working);
    property->Release();
    return mapped;
}

void CPluginParamsMapping::MapAllParameters() {
    DataModel::Objects::ICaptureCustomProperty *property = m_targets.mappingProperty;
    if (!property)
        return;
    const CParamsMappingTable *stored = GetStoredTable();
    property->Capture();
    CParamsMappingTable working;
    if (stored)
        working = *stored;
    // Needed because MapParameter toggles: a parameter still assigned from before would be
    // unassigned by the loop below. Entries of other slots are kept.
    for (int32_t i = 0; i < working.GetCount(); ++i)
        if (working[i].pluginPropIndex == m_slot)
            working[i].Reset();
    bool stopped = false;
    if (m_parameters && m_slot != -1)
        for (int32_t p = 0; p < m_parameters->GetCount() && !stopped; ++p)
            if (IsOfferedToUser(*m_parameters, p))
                stopped = !MapParameter(working, p);
    if (stopped) {
        if (m_targets.message)
            SetText(m_targets.message, "Not enough controls for all parameters.");
        else if (m_targets.prompts)
            m_targets.prompts->ShowWarning("All parameters could not be mapped: not enough controls available.",
                                           "Not Enough Controls for All Parameters");
    }
    // Stored even when the controls ran out, so the parameters mapped up to that point keep their
    // assignments.
    property->SetValue(working);
    property->Release();
}

void CPluginParamsMapping::MapParameterFromMenu(int32_t p) {
    if (!m_targets.mappingProperty)
        return;
    if (!MapParameterAndStore(p) && m_targets.prompts)
        m_targets.prompts->ShowError("Could not map parameter: all controls are already assigned.",
                                     "Parameter Mapping Failed");
}

void CPluginParamsMapping::RebuildMappedParameters() {
    ClearMappedParameters();
    const CParamsMappingTable *table = GetStoredTable();
    if (!table || m_slot == -1 || !m_parameters)
        return;
    // Entries without a control of the same index are ignored: 5 entries and 3 controls give 3
    // passes.
    const int32_t count = std::min(table->GetCount(), static_cast<int32_t>(m_targets.controls.size()));
    for (int32_t i = 0; i < count; ++i) {
        const CParamsMappingTable::PluginParamIndex &entry = (*table)[i];
        DataModel::Objects::ICaptureParam *control = m_targets.controls[i];
        const int32_t p = entry.paramIndex;
        // The stored index is checked against the current plug-in, which may have fewer parameters
        // than the table was made for.
        if (entry.pluginPropIndex != m_slot || p < 0 || p >= m_parameters->GetCount() || !control)
            continue;
        DataModel::Objects::ICaptureParam &hosted = m_parameters->GetAt(p);
        m_mapped.push_back(std::make_unique<CMappedParameter>(m_targets.invoker, hosted, *control));
        // ClearMappedParameters has armed all learners, so those of assigned parameters are
        // disarmed again; otherwise moving such a parameter would toggle its assignment off.
        for (auto &learner : m_learners)
            if (learner->GetIndex() == p)
                learner->SetArmed(false);
        if (i < static_cast<int32_t>(m_targets.labels.size()))
            SetText(m_targets.labels[i], NameOf(hosted.GetInfo()));
        if (i < static_cast<int32_t>(m_targets.indicators.size()))
            SetParam(m_targets.indicators[i], 1.0);
    }
}

// Empties the member vector first, so the class no longer sees the objects, then disconnects each
// one. Deletion is left to the invoker because a call may come from a handler of one of these very
// objects. Without an invoker they are deleted when the local vector goes out of scope.
template <class T> void CPluginParamsMapping::Dispose(std::vector<std::unique_ptr<T>> &objects) {
    std::vector<std::unique_ptr<T>> disposed;
    disposed.swap(objects);
    for (auto &object : disposed) {
        object->Disconnect();
        if (m_targets.invoker)
            m_targets.invoker->InvokeAsync(new CDeleteCommand<T>(std::move(object)), true);
    }
}

void CPluginParamsMapping::ClearMappedParameters() {
    for (auto &learner : m_learners)
        learner->SetArmed(true);
    Dispose(m_mapped);
    if (!m_targets.mappingProperty)
        return;
    const CParamsMappingTable *table = GetStoredTable();
    // The slot is deliberately not compared: an entry held by another slot counts as assigned, so
    // its label and indicator are left untouched. Entries past the table's end count as
    // unassigned.
    auto unassigned = [table](int32_t i) {
        return !table || i >= table->GetCount() || (*table)[i].pluginPropIndex < 0 || (*table)[i].paramIndex < 0;
    };
    for (std::size_t i = 0; i < m_targets.labels.size(); ++i)
        if (m_targets.labels[i] && unassigned(static_cast<int32_t>(i)))
            SetText(m_targets.labels[i], m_targets.labels[i]->GetInfo().GetDefaultValue());
    for (std::size_t i = 0; i < m_targets.indicators.size(); ++i)
        if (unassigned(static_cast<int32_t>(i)))
            SetParam(m_targets.indicators[i], 0.0);
}

void CPluginParamsMapping::StartLearning() {
    if (!m_learners.empty() || !m_targets.mappingProperty || m_slot == -1 || !m_parameters)
        return;
    const int32_t n = m_parameters->GetCount();
    // One flag per hosted parameter. Stored indices outside 0 to n - 1 are skipped, since they
    // would write past the vector: with n = 3, an entry for parameter 5 is ignored.
    std::vector<bool> assigned(static_cast<std::size_t>(n), false);
    if (const CParamsMappingTable *table = GetStoredTable())
        for (int32_t i = 0; i < table->GetCount(); ++i) {
            const CParamsMappingTable::PluginParamIndex &entry = (*table)[i];
            if (entry.pluginPropIndex == m_slot && entry.paramIndex >= 0 && entry.paramIndex < n)
                assigned[static_cast<std::size_t>(entry.paramIndex)] = true;
        }
    // Hidden parameters move as the plug-in likes (a synth's slots for MIDI controllers follow
    // its MIDI input): only the parameters the user is offered are learned.
    for (int32_t i = 0; i < n; ++i)
        if (IsOfferedToUser(*m_parameters, i))
            m_learners.push_back(std::make_unique<CParamLearner>(*this, m_targets.invoker, m_parameters->GetAt(i), i,
                                                                 !assigned[static_cast<std::size_t>(i)]));
}

void CPluginParamsMapping::StopLearning() {
    Dispose(m_learners);
}

// m_learn records the wish even if StartLearning can do nothing yet for want of a plug-in;
// SetPluginParameters acts on it later.
void CPluginParamsMapping::ToggleLearning() {
    const bool wasLearning = m_learn;
    m_learn = !wasLearning;
    if (wasLearning)
        StopLearning();
    else
        StartLearning();
}

void CPluginParamsMapping::Learn(CParamLearner &learner) {
    // Encloses the table change, the control's new value and the message, so that they fall into
    // one gesture.
    if (m_targets.skinCapture)
        m_targets.skinCapture->Capture();
    const bool mapped = MapParameterAndStore(learner.GetIndex());
    // A success disarms the learner, because the next event of the same movement would otherwise
    // unassign the parameter again. After a failure it stays armed and the next event tries again.
    learner.SetArmed(!mapped);
    if (!mapped)
        SetText(m_targets.message, "Mapping failed: no control available.");
    if (m_targets.skinCapture)
        m_targets.skinCapture->Release();
}

} // namespace Wexel::Audio::PluginHost
