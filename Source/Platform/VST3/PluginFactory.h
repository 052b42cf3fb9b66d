/*
 * Lays out the structures and abstract classes through which a host lists and creates the classes
 * of a plug-in module. The host takes the factory from the module's GetFactoryProc export, asks it
 * how many classes there are, reads their descriptions by index and hands a description's cid to
 * createInstance. Field offsets and the order of the virtual methods form a binary contract with
 * separately built modules, so neither may be changed or rearranged.
 */
#pragma once

#include "Platform/VST3/FUnknown.h"

#include <cstddef>

// A module's factory (what GetPluginFactory returns), its class descriptions, and the
// initialisation every plug-in object shares.
namespace Steinberg {

struct PFactoryInfo {
    // Single bits, combined in the flags field below; bit 2 has no name here, so the value after 2
    // is 8.
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4,
    };

    char vendor[64];
    char url[256];
    char email[128];
    int32 flags;
};

struct PClassInfo {
    enum ClassCardinality : int32 { kManyInstances = 0x7FFFFFFF };

    TUID cid;
    int32 cardinality;
    char category[32];
    char name[64];
};

struct PClassInfo2 {
    TUID cid;
    int32 cardinality;
    char category[32];
    char name[64];
    uint32 classFlags;
    // "|"-separated.
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

// The parts add up without padding: 64 + 256 + 128 + 4 = 452. Character arrays have alignment 1,
// so the int32 alone sets the alignment of 4.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4, "PFactoryInfo layout");
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
                  offsetof(PFactoryInfo, flags) == 448,
              "PFactoryInfo offsets");
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4, "PClassInfo layout");
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20 &&
                  offsetof(PClassInfo, name) == 52,
              "PClassInfo offsets");
// The first 116 bytes match PClassInfo field for field; 4 + 128 + 3 * 64 = 324 more give 440.
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4, "PClassInfo2 layout");
static_assert(offsetof(PClassInfo2, cardinality) == 16 && offsetof(PClassInfo2, category) == 20 &&
                  offsetof(PClassInfo2, name) == 52 && offsetof(PClassInfo2, classFlags) == 116 &&
                  offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
                  offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376,
              "PClassInfo2 offsets");

class IPluginFactory : public FUnknown {
public:
    virtual tresult PLUGIN_API getFactoryInfo(PFactoryInfo *info) = 0;
    virtual int32 PLUGIN_API countClasses() = 0;
    virtual tresult PLUGIN_API getClassInfo(int32 index, PClassInfo *info) = 0;
    // cid and iid are 16 raw bytes each.
    virtual tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void **obj) = 0;

    static constexpr InterfaceID iid{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};
};

// The added method follows the inherited ones in the method table, so those keep their places for
// callers that know only IPluginFactory.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2 *info) = 0;

    static constexpr InterfaceID iid{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};
};

class IPluginBase : public FUnknown {
public:
    virtual tresult PLUGIN_API initialize(FUnknown *context) = 0;
    virtual tresult PLUGIN_API terminate() = 0;

    static constexpr InterfaceID iid{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};
};

// The module's exports.
typedef IPluginFactory *(PLUGIN_API *GetFactoryProc)();
typedef bool (*InitModuleProc)();
typedef bool (*ExitModuleProc)();

namespace ClassCategory {
constexpr const char *AudioEffect = "Audio Module Class";
constexpr const char *ComponentController = "Component Controller Class";
} // namespace ClassCategory

} // namespace Steinberg
