#pragma once

#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::System {
class IThreadInvoker;
}

namespace Wexel::Audio::PluginHost {

class CParamsMappingTable;
class CMappedParameter;

// The message boxes of the mapping operations, shown over the action's widget.
class IParamsMappingPrompts {
public:
    virtual void ShowError(const char *text, const char *title) = 0;
    virtual void ShowWarning(const char *text, const char *title) = 0;
    virtual ~IParamsMappingPrompts() = default;
};

// The skin objects a plug-in slot action maps hosted parameters onto; every pointer borrowed, any
// may be null.
struct CParamsMappingTargets {
    // Its value is a CParamsMappingTable; another value counts as an empty table.
    DataModel::Objects::ICaptureCustomProperty *mappingProperty = nullptr;
    // Control i belongs to table entry i; label i shows the name of its parameter and indicator i
    // is 1 while it is assigned.
    std::vector<DataModel::Objects::ICaptureParam *> controls;
    std::vector<DataModel::Objects::ICaptureString *> labels;
    std::vector<DataModel::Objects::ICaptureParam *> indicators;
    // The result of the last mapping operation.
    DataModel::Objects::ICaptureString *message = nullptr;
    // The skin's GUI thread, where the hosted parameters' events are handled.
    System::IThreadInvoker *invoker = nullptr;
    // One capture and release of it make one edit gesture of the editor's undo history.
    Core::ICapture *skinCapture = nullptr;
    IParamsMappingPrompts *prompts = nullptr;
};

// Assigns parameters of the plug-in a slot hosts to the slot action's skin controls, keeps every
// assigned control in step with its parameter, and in learn mode assigns a hosted parameter as
// soon as the user moves it. The assignments live in the mapping table of the mapping property;
// controls, labels and indicators are derived from it whenever it changes. Runs on the GUI thread.
class CPluginParamsMapping {
public:
    using CParams = Containers::IVector<DataModel::Objects::ICaptureParam>;

    CPluginParamsMapping();
    CPluginParamsMapping(const CPluginParamsMapping &) = delete;
    CPluginParamsMapping &operator=(const CPluginParamsMapping &) = delete;
    ~CPluginParamsMapping();

    // The skin objects and the plug-in slot index (the number ending the plug-in property's
    // identifier; -1: none, nothing is mapped); then rebuilds from the stored table.
    void Connect(const CParamsMappingTargets &targets, int32_t slot);
    // Lets go of the plug-in and of the skin objects.
    void Disconnect();
    // The hosted plug-in's parameters (null: no plug-in). Letting go of a plug-in ends learn mode;
    // a new one starts learning when learn mode was asked for while the slot was empty.
    void SetPluginParameters(CParams *parameters);

    // Assigns parameter p in the table (p -1: unassigns every parameter of the slot); a parameter
    // already assigned is unassigned. False only when no entry is free and no control is left.
    bool MapParameter(CParamsMappingTable &table, int32_t p);
    // MapParameter on a copy of the stored table, stored when it succeeded.
    bool MapParameterAndStore(int32_t p);
    // Assigns every hosted parameter the user is offered (hidden ones are not) in order until the
    // controls run out, and stores the table.
    void MapAllParameters();
    // A hosted parameter's menu command (-1: reset all assignments); a failure shows an error box.
    void MapParameterFromMenu(int32_t p);
    void RebuildMappedParameters();
    void ClearMappedParameters();

    // Learns the hosted parameters the user is offered (hidden ones are not).
    void StartLearning();
    void StopLearning();
    void ToggleLearning();
    bool IsLearning() const { return m_learn; }
    int GetMappedParametersCount() const { return static_cast<int>(m_mapped.size()); }

private:
    class CParamLearner;
    class CRebuildCommand;

    // The stored table, or null when the property holds another value.
    const CParamsMappingTable *GetStoredTable() const;
    int32_t GetParamsCount() const;
    void SetText(DataModel::Objects::ICaptureString *target, const char *text);
    void SetParam(DataModel::Objects::ICaptureParam *target, double value);
    void LetGoOfPlugin();
    void Learn(CParamLearner &learner);
    template <class T> void Dispose(std::vector<std::unique_ptr<T>> &objects);

    CParamsMappingTargets m_targets;
    int32_t m_slot = -1;
    CParams *m_parameters = nullptr;
    std::vector<std::unique_ptr<CMappedParameter>> m_mapped;
    std::vector<std::unique_ptr<CParamLearner>> m_learners;
    bool m_learn = false;
    std::unique_ptr<Core::ICommand> m_onMappingChanged;
};

} // namespace Wexel::Audio::PluginHost
