#pragma once

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"

namespace Wexel::Audio::Plugin {

class IPluginGUIConnections;

// The instance's model: objects that model files add to a plug-in, stored with its state under
// "model". Disabled while a state is read into the instance.
class IAudioPluginModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
public:
    // Notified when an object of the model changes.
    virtual Core::IEventProvider &GetChangedEvent() = 0;
    // The instance's connections; null disconnects.
    virtual void Connect(IPluginGUIConnections *connections) = 0;
};

// The model of an instance without model files: it holds no object, so it stores an empty entry
// and reads any entry.
class CAudioPluginModel : public virtual IAudioPluginModel {
public:
    CAudioPluginModel() = default;
    CAudioPluginModel(const CAudioPluginModel &) = delete;
    CAudioPluginModel &operator=(const CAudioPluginModel &) = delete;

    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChangedEvent; }
    void Enable(bool enable) override;

    Core::IEventProvider &GetChangedEvent() override { return m_changedEvent; }
    void Connect(IPluginGUIConnections *connections) override { m_connections = connections; }
    IPluginGUIConnections *GetConnections() const { return m_connections; }

private:
    bool m_enabled = true;
    IPluginGUIConnections *m_connections = nullptr;
    System::CMTEventProvider m_enableChangedEvent;
    System::CMTEventProvider m_changedEvent;
};

} // namespace Wexel::Audio::Plugin
