/*
 * Loads a model from an XML file and saves it again when it changes. The constructor reads the
 * file and then starts to listen, while OnChanged marks the model dirty and gets SaveIfDirty run,
 * at once or through a command posted to the loop. The dirty flag is shared by all of them and
 * decides who starts a save and whether there is still something to write.
 */
#include "Wexel/Audio/Plugin/GlobalModelAutoLoadSave.h"

#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include <string>

namespace Wexel::Audio::Plugin {

namespace {

// Attribute mode, as the plug-in's other settings files.
const int kGlobalModelDocumentMode = 0;
const char *const kGlobalModelRoot = "Global";

// "global.model" of "...\global.model.xml".
std::string FileNameWithoutExtension(const char *path) {
    std::string name = path ? path : "";
    // The folder is cut off first, or a dot in it would count: "v1.2\global" gives "global", not
    // "v1".
    const std::size_t separator = name.find_last_of("\\/");
    if (separator != std::string::npos)
        name = name.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

class CPostedGlobalModelSave : public Core::ICommand {
public:
    explicit CPostedGlobalModelSave(const std::shared_ptr<CGlobalModelAutoLoadSaveUtility *> &utility)
        : m_utility(utility) {}
    void Execute() override {
        // The lock fails once the utility has destroyed its shared pointer, and the command then
        // does nothing.
        if (const auto utility = m_utility.lock())
            (*utility)->SaveIfDirty();
    }

private:
    std::weak_ptr<CGlobalModelAutoLoadSaveUtility *> m_utility;
};

} // namespace

CGlobalModelAutoLoadSaveUtility::CGlobalModelAutoLoadSaveUtility(AppEngine::ISkinModel &model, const char *settingsPath,
                                                                 System::IThreadInvoker *loop)
    : m_model(model), m_loop(loop), m_path(settingsPath ? settingsPath : ""),
      m_self(std::make_shared<CGlobalModelAutoLoadSaveUtility *>(this)) {
    const char *name = model.GetName();
    m_objectName = name && *name ? name : FileNameWithoutExtension(settingsPath).c_str();
    Serialization::CXmlDataObject document(kGlobalModelRoot, kGlobalModelDocumentMode);
    if (document.LoadFromFile(m_path.GetCString()))
        document.ReadObject(m_objectName.GetCString(), m_model);
    // Listening starts after the read, so loading does not itself cause a save.
    m_model.GetPersistentChangedEvent().AddListener(m_changed);
}

CGlobalModelAutoLoadSaveUtility::~CGlobalModelAutoLoadSaveUtility() {
    m_model.GetPersistentChangedEvent().RemoveListener(m_changed);
}

void CGlobalModelAutoLoadSaveUtility::OnChanged() {
    // Of three changes made before a posted save runs, the first posts it and the other two return
    // here.
    if (m_dirty.exchange(true))
        return;
    // Without a loop the save runs on the calling thread.
    if (!m_loop || m_loop->IsInvokerThread())
        SaveIfDirty();
    else
        m_loop->InvokeAsync(new CPostedGlobalModelSave(m_self), true);
}

void CGlobalModelAutoLoadSaveUtility::SaveIfDirty() {
    // Cleared before the model is written, so a change during the write raises the flag again and
    // gets its own save.
    if (!m_dirty.exchange(false))
        return;
    Serialization::CXmlDataObject document(kGlobalModelRoot, kGlobalModelDocumentMode);
    // A model that fails to serialize leaves the existing file untouched.
    if (document.WriteObject(m_objectName.GetCString(), m_model))
        document.SaveToFile(m_path.GetCString());
}

} // namespace Wexel::Audio::Plugin
