/*
 * Turns the programs of a plug-in's root program list into presets that each select their program
 * through one shared parameter. BuildVST3Presets looks up the program-change parameter, then the
 * list, and gives each preset its normalized value with the controller and handler pointers. Apply
 * uses those pointers later, so both objects must still exist then.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3Preset.h"

#include "Platform/VST3/Units.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Text.h"

namespace Wexel::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

CVST3Preset::CVST3Preset(const char *name, ParamID parameter, double value, IEditController *controller,
                         IComponentHandler *handler)
    : m_parameter(parameter), m_value(value), m_controller(controller), m_handler(handler), m_name(name) {}

bool CVST3Preset::Apply() {
    if (!m_controller || m_parameter == kNoParamId)
        return false;
    // In VST3 this sets the controller's own value; performEdit then reports the edit to the host
    // side. Without a handler only the controller changes, and the result is still true.
    m_controller->setParamNormalized(m_parameter, m_value);
    if (m_handler)
        m_handler->performEdit(m_parameter, m_value);
    return true;
}

namespace {

// The program-change parameter of the root unit; kNoParamId when there is none.
ParamID FindProgramChangeParameter(IEditController *controller) {
    const int32 count = controller->getParameterCount();
    for (int32 index = 0; index < count; ++index) {
        ParameterInfo info = {};
        // A program-change parameter of another unit is passed over, since the presets come from
        // the root unit's list.
        if (controller->getParameterInfo(index, info) == kResultOk && info.flags & ParameterInfo::kIsProgramChange &&
            info.unitId == kRootUnitId)
            return info.id;
    }
    return kNoParamId;
}

// The root unit's program list with its program count; false when there is none.
bool FindRootProgramList(IUnitInfo *units, ProgramListInfo &list) {
    ProgramListID listId = kNoProgramListId;
    bool rootFound = false;
    for (int32 index = 0; index < units->getUnitCount() && !rootFound; ++index) {
        UnitInfo unit = {};
        if (units->getUnitInfo(index, unit) == kResultOk && unit.id == kRootUnitId) {
            rootFound = true;
            listId = unit.programListId;
        }
    }
    if (!rootFound || listId == kNoProgramListId)
        return false;
    // Each pass overwrites list, so after a false result it may describe some other list and must
    // not be used.
    for (int32 index = 0; index < units->getProgramListCount(); ++index)
        if (units->getProgramListInfo(index, list) == kResultOk && list.id == listId)
            return true;
    return false;
}

} // namespace

void BuildVST3Presets(IEditController *controller, IComponentHandler *handler, CVST3Presets &presets) {
    // Cleared first, so that every early return leaves no presets from an earlier build.
    presets.Clear();
    if (!controller)
        return;
    const ParamID parameter = FindProgramChangeParameter(controller);
    if (parameter == kNoParamId)
        return;
    IPtr<IUnitInfo> units(QueryInterface<IUnitInfo>(controller));
    if (!units)
        return;
    ProgramListInfo list = {};
    // A count below one ends here, before it reaches Reserve.
    if (!FindRootProgramList(units.Get(), list) || list.programCount < 1)
        return;
    presets.Reserve(list.programCount);
    for (int32 program = 0; program < list.programCount; ++program) {
        String128 name = {};
        units->getProgramName(list.id, program, name);
        // Ends the name within its 128 units even if the plug-in filled them all.
        name[127] = 0;
        // With 5 programs, program 2 gets 2 / 4 = 0.5 and program 4 gets 1. A single program keeps
        // 0, which avoids dividing zero by zero.
        const double value = list.programCount > 1 ? static_cast<double>(program) / (list.programCount - 1) : program;
        presets.Add(new CVST3Preset(FromVST3Text(name).GetCString(), parameter, value, controller, handler));
    }
}

} // namespace Wexel::Audio::VST3Host
