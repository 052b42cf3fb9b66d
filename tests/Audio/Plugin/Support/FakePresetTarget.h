#pragma once
// A plug-in instance as preset list entries see it: records the programs selected and the files
// loaded, and holds a bypass parameter followed by the DSP's parameters.

#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/Plugin/PresetTarget.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

#include <memory>
#include <string>
#include <vector>

namespace WexelTest {

class CFakePresetTarget : public Wexel::Audio::Plugin::IPresetTarget {
public:
    using Params = Wexel::CoreUtilities::TOwnedCollection<Wexel::DataModel::Objects::CCaptureParam,
                                                          Wexel::DataModel::Objects::ICaptureParam>;

    // A bypass and count real parameters, each ranging from -(index) to 10 * index with default 0.
    explicit CFakePresetTarget(int count = 0) {
        for (int i = 0; i <= count; ++i)
            params.Add(new Wexel::DataModel::Objects::CCaptureParam());
        params[0].GetInfoRecord().CopyFrom(Wexel::DataModel::Objects::CParamInfo(0, 0, 1, 0, "Bypass", "", ""));
        for (int i = 1; i <= count; ++i)
            params[i].GetInfoRecord().CopyFrom(Wexel::DataModel::Objects::CParamInfo(2, -i, 10.0 * i, 0, "p", "", ""));
    }

    void SelectProgram(int index) override { programs.push_back(index); }
    bool LoadPresetFile(const char *path) override {
        loadedFiles.push_back(path);
        return loadResult;
    }
    bool LoadProgramFile(int index, const char *path) override {
        loadedFiles.push_back(path);
        if (loadResult)
            programs.push_back(index);
        return loadResult;
    }
    const Wexel::Audio::DSP::ILegacyPresets &GetLegacyPresets() const override { return *legacyPresets; }
    Wexel::Containers::IVector<Wexel::DataModel::Objects::ICaptureParam> *GetInputParams() override {
        return connected ? &params : nullptr;
    }

    Params params;
    std::unique_ptr<Wexel::Audio::DSP::ILegacyPresets> legacyPresets =
        std::make_unique<Wexel::Audio::DSP::CLegacyPresets>(0, nullptr);
    std::vector<int> programs;
    std::vector<std::string> loadedFiles;
    bool loadResult = true;
    bool connected = true;
};

} // namespace WexelTest
