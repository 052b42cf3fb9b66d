#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Core {
class IEventProvider;
}

namespace Wexel::Audio::Plugin {

class IPluginGUIConnections;

// A plug-in's editor as the plug-in instance drives it. The editor is part of the instance's
// state: it is written and read with it (under "GUI").
class IPluginGUI : public virtual Serialization::ISerializable {
public:
    // The table of what the editor may reach in the instance; null disconnects it.
    virtual void Connect(IPluginGUIConnections *connections) = 0;
    // Opens the editor in a parent window (a native handle); false when it could not open.
    virtual bool Open(void *parentWindow) = 0;
    virtual void Close() = 0;
    virtual void Show(bool show) = 0;
    // Places the open editor in its parent: top-left and bottom-right corners, in pixels.
    virtual void SetRect(int left, int top, int right, int bottom) = 0;
    virtual void GetSize(int &width, int &height) const = 0;
    // The title a host shows for the editor's page; never null.
    virtual const char *GetTitle() const = 0;
    // Notified when the editor asks its host to refresh the page's status.
    virtual Core::IEventProvider &GetStatusEvent() = 0;
    virtual Core::IEventProvider &GetSizeChangedEvent() = 0;
    // Notified when the editor's own state changes.
    virtual Core::IEventProvider &GetChangedEvent() = 0;
    // Told before and after a state is read into the instance.
    virtual void BeginStateChange() = 0;
    virtual void EndStateChange() = 0;
};

} // namespace Wexel::Audio::Plugin
