#pragma once

#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <atomic>
#include <mutex>

namespace Wexel::Audio::Plugin {

class IAudioPluginDataPath;

// What many instances of one plug-in share: its file paths and its global default settings, which
// the first instance to use them sets up once.
class IAudioPluginStaticSettings {
public:
    // Once per object: sizes the default MIDI settings to the parameter descriptions and loads the
    // global settings file (its problems go to the log when given). Later calls, from any thread,
    // wait for the first to finish and do nothing.
    virtual void Initialize(const CConstParamInfos &inputParamInfos, const CConstParamInfos &outputParamInfos,
                            Core::IMessageLog *log = nullptr) = 0;
    virtual bool IsInitialized() const = 0;
    virtual CAudioPluginDefaultSettings &GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath &GetFilePaths() const = 0;
    virtual ~IAudioPluginStaticSettings() = default;
};

// File paths of one layout and the default settings over them; the constructor's arguments go to
// the file paths. The settings are built after the paths and destroyed before them.
template <class FilePaths> class TAudioPluginConfig : public virtual IAudioPluginStaticSettings {
public:
    template <class... Args>
    explicit TAudioPluginConfig(const Args &...args) : m_filePaths(args...), m_defaultSettings(m_filePaths) {}
    TAudioPluginConfig(const TAudioPluginConfig &) = delete;
    TAudioPluginConfig &operator=(const TAudioPluginConfig &) = delete;

    void Initialize(const CConstParamInfos &inputParamInfos, const CConstParamInfos &outputParamInfos,
                    Core::IMessageLog *log = nullptr) override {
        std::lock_guard<std::mutex> lock(m_initializeLock);
        if (m_initialized)
            return;
        m_defaultSettings.SetParamInfos(inputParamInfos, outputParamInfos);
        m_defaultSettings.Load(log);
        m_initialized = true;
    }
    bool IsInitialized() const override { return m_initialized; }
    CAudioPluginDefaultSettings &GetDefaultSettings() override { return m_defaultSettings; }
    const IAudioPluginDataPath &GetFilePaths() const override { return m_filePaths; }
    FilePaths &GetLayout() { return m_filePaths; }

private:
    std::mutex m_initializeLock;
    std::atomic<bool> m_initialized{false};
    FilePaths m_filePaths;
    CAudioPluginDefaultSettings m_defaultSettings;
};

} // namespace Wexel::Audio::Plugin
