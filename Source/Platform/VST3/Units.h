/*
 * Declares the interfaces and fixed-layout records for finding a plug-in's units and program
 * lists. A caller gets counts first, then fills a record per index; the ids in those records, not
 * the indexes, are what the program and selection methods take. A UnitInfo points to its parent
 * and its program list by id, with -1 standing for none. IUnitHandler carries notifications the
 * other way, from the controller to the host.
 */
#pragma once

#include "Platform/VST3/FUnknown.h"
#include "Platform/VST3/Stream.h"

#include <cstddef>

// A controller's units (groups of parameters) and their program lists.
namespace Steinberg {
namespace Vst {

// The root's id is 0, a valid id, so the absence of a parent or list needs the separate value -1.
const UnitID kRootUnitId = 0;
const UnitID kNoParentUnitId = -1;
const ProgramListID kNoProgramListId = -1;

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// String128 takes 256 bytes, so 4 + 4 + 256 puts programListId at 264 and the end at 268.
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, name) == 8 && offsetof(UnitInfo, programListId) == 264,
              "UnitInfo layout");
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, name) == 4 &&
                  offsetof(ProgramListInfo, programCount) == 260,
              "ProgramListInfo layout");

// Callers reach these methods by their place in the method table, so new ones cannot be inserted
// or the order changed.
class IUnitInfo : public FUnknown {
public:
    virtual int32 PLUGIN_API getUnitCount() = 0;
    virtual tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo &info) = 0;
    virtual int32 PLUGIN_API getProgramListCount() = 0;
    virtual tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo &info) = 0;
    virtual tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                              String128 attributeValue) = 0;
    virtual tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                   String128 name) = 0;
    virtual UnitID PLUGIN_API getSelectedUnit() = 0;
    virtual tresult PLUGIN_API selectUnit(UnitID unitId) = 0;
    virtual tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                            UnitID &unitId) = 0;
    virtual tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream *data) = 0;

    static constexpr InterfaceID iid{0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1};
};

class IUnitHandler : public FUnknown {
public:
    virtual tresult PLUGIN_API notifyUnitSelection(UnitID unitId) = 0;
    virtual tresult PLUGIN_API notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;

    static constexpr InterfaceID iid{0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56};
};

} // namespace Vst
} // namespace Steinberg
