#pragma once

#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Audio/Plugin/PresetTarget.h"
#include "Wexel/Audio/Plugin/PresetsListing.h"
#include "Wexel/Audio/Plugin/XMLPresetFile.h"
#include "Wexel/Core/Containers/Folder.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"

#include <atomic>
#include <vector>

namespace Wexel::Serialization {
class CXmlDataObject;
class IReadDataStream;
class IWriteDataStream;
} // namespace Wexel::Serialization

namespace Wexel::Audio::Plugin {

class IAudioPluginDataPath;

// The presets of one plug-in instance as its editor's menus and MIDI program change see them:
// factory presets shipped with the plug-in, user presets found in the user's presets folder, the
// current preset, and preset files. Global preset indices run over the factory list, then the
// user list.
class IPresetsManager {
public:
    virtual Containers::IVector<IPreset> &GetFactoryPresets() = 0;
    // Named "Factory Presets"; its items index the factory list.
    virtual const Containers::IFolder<int> &GetFactoryPresetsFolder() const = 0;
    virtual Containers::IVector<IPreset> &GetUserPresets() = 0;
    // Named "User Presets"; its items index the user list.
    virtual const Containers::IFolder<int> &GetUserPresetsFolder() const = 0;
    // Reads the user presets folder again.
    virtual void RescanPresets() = 0;
    // Copies, taken under the presets lock.
    virtual Core::CString GetCurrentPresetName() const = 0;
    virtual Core::CString GetCurrentPresetPath() const = 0;
    // Step through the factory presets followed by the user presets, wrapping at both ends.
    virtual void LoadPreviousPreset() = 0;
    virtual void LoadNextPreset() = 0;
    // Applies the preset at the global index, when there is one there: the menus name presets by
    // their place, as a rescan on another thread (a MIDI program change) may replace the lists
    // while a menu is open.
    virtual void LoadPreset(int index) = 0;
    virtual Core::IEventProvider &GetPresetsChangedEvent() = 0;
    // The current preset becomes the file's on success only.
    virtual bool SavePresetFile(const char *path) = 0;
    // Why the last save of a preset file failed (the file and what kept it, such as a read-only
    // file or one that another program holds), for the user's message; empty when it did not fail
    // for the file's sake.
    virtual Core::CString GetSaveError() const = 0;
    // Accepts documents with the root "Preset" or "DiffPreset"; anything else fails and changes nothing.
    virtual bool LoadPresetFile(const char *path) = 0;
    // Saves "Default.preset" in the user presets folder.
    virtual bool SaveUserDefaultPreset() = 0;
    // Applies the preset named "Default", or resets the instance to its defaults without one.
    virtual bool LoadDefaultPreset() = 0;
    // Deletes "Default.preset" from the user presets folder.
    virtual void ClearUserDefaultPreset() = 0;
    virtual ~IPresetsManager() = default;
};

// The presets state of a plug-in instance and its algorithms. The plug-in internals derive from it
// and answer the hooks below (and the rest of IPresetTarget): the state chunk, the defaults, the
// settings and the data folders. The presets lock guards the lists, folders, bank map and the
// current preset; it is re-entrant and is never held while a state chunk is read or written.
class CPresetsManager : public virtual IPresetsManager, public virtual IPresetTarget {
public:
    using CFolder = Containers::Folder<int, int>;
    using CPresetFiles = CoreUtilities::TOwnedCollection<CXMLPresetFile, IPreset>;

    CPresetsManager();
    CPresetsManager(const CPresetsManager &) = delete;
    CPresetsManager &operator=(const CPresetsManager &) = delete;
    ~CPresetsManager() override;

    Containers::IVector<IPreset> &GetFactoryPresets() override { return *m_factoryPresets; }
    const Containers::IFolder<int> &GetFactoryPresetsFolder() const override { return m_factoryFolder; }
    Containers::IVector<IPreset> &GetUserPresets() override { return m_userPresets; }
    const Containers::IFolder<int> &GetUserPresetsFolder() const override { return m_userFolder; }
    void RescanPresets() override;
    Core::CString GetCurrentPresetName() const override;
    Core::CString GetCurrentPresetPath() const override;
    void LoadPreviousPreset() override;
    void LoadNextPreset() override;
    void LoadPreset(int index) override { ApplyPreset(index); }
    Core::IEventProvider &GetPresetsChangedEvent() override { return m_presetsChangedEvent; }
    bool SavePresetFile(const char *path) override;
    Core::CString GetSaveError() const override;
    bool LoadPresetFile(const char *path) override;
    bool LoadProgramFile(int index, const char *path) override;
    bool SaveUserDefaultPreset() override;
    bool LoadDefaultPreset() override;
    void ClearUserDefaultPreset() override;

    // Makes the global index the current program: its name and bank, then the presets-changed event.
    // The caller then runs LoadCurrentProgram.
    void SelectProgram(int index) override;
    // Wraps the current program index into the lists and applies the preset there, if any.
    void LoadCurrentProgram();
    // MIDI program change: the program-th preset of the bank (bank 0: the factory presets, bank k:
    // the k-th user bank). Negative numbers, banks beyond the map and programs beyond the bank's end
    // load nothing.
    void ProgramChange(int bank, int program);

    int GetCurrentProgram() const;
    int GetCurrentBank() const { return m_currentBank; }
    void SetCurrentBank(int bank) { m_currentBank = bank; }
    // Global index at which each user bank starts: one bank per top-level sub-folder in walk order,
    // then the presets lying in the user folder itself.
    std::vector<int> GetBankMap() const;
    // The preset named "Default", or null.
    const IPreset *GetDefaultPreset() const;
    // A rescan rebuilds the user list and folder: a thread that reads them while another may rescan
    // (a MIDI program change, a save) holds this lock meanwhile.
    System::CCriticalSection &GetPresetsLock() const { return m_presetsLock; }

    // Appends the ".preset" files (exact, case-sensitive extension) of the folder and of its
    // sub-folders, recursively, to the list and the folder node, numbering them from baseIndex; with
    // a bank map, notes where each top-level sub-folder's presets and the folder's own presets start.
    // Links and junctions to folders are not followed, and the walk goes ten folders deep at most.
    // Returns the number of presets found.
    static int EnumeratePresets(const char *folderPath, CFolder &folder, CPresetFiles &presets, IPresetTarget *target,
                                int baseIndex, std::vector<int> *bankMap);

protected:
    // Hooks answered by the plug-in instance.

    // Writes the instance's state chunk into the stream; false when a write failed.
    virtual bool WriteState(Serialization::IWriteDataStream &stream) const = 0;
    // Reads a state chunk; it sets the current preset name (SetCurrentPresetName) from the stream.
    // False when the stream was refused and nothing changed: the current path is then kept.
    virtual bool ReadState(const Serialization::IReadDataStream &stream) = 0;
    // Whether preset files hold the state (otherwise they are saved empty).
    virtual bool IsStatePersisted() const = 0;
    // Every input parameter, string, curve, surface and custom property back to its default.
    virtual void ResetToDefaults() = 0;
    // The factory and user presets folders.
    virtual const IAudioPluginDataPath &GetFilePaths() const = 0;

    // Builds the factory list (the DSP's legacy presets when it has some, else the files of the
    // factory presets folder) and the user list. Called once the hooks can answer. The folders'
    // listings come from the process's cache (CPresetsListingCache): instances made one after the
    // other share one walk; RescanPresets walks again.
    void InitializePresets();

    // For the state chunk; each takes the presets lock.
    void SetCurrentPresetName(const char *name);
    void SetCurrentPresetPath(const char *path);
    void NotifyPresetsChanged() { m_presetsChangedEvent.Notify(); }

private:
    // Appends the listing's presets as EnumeratePresets does.
    static int AddListedPresets(const CPresetsListing &listing, CFolder &folder, CPresetFiles &presets,
                                IPresetTarget *target, int baseIndex, std::vector<int> *bankMap);
    // The user list, folder, bank map and "Default" preset from a listing of the user presets folder.
    void SetUserPresets(const CPresetsListing &listing);
    // The program, bank and preset name in force.
    struct CSelection {
        int program = -1;
        int bank = 0;
        Core::CString name;
    };

    // A preset document read from the file, false when it is none.
    static bool ReadPresetDocument(const char *path, Serialization::CXmlDataObject &document);
    // The document's state into the instance, the file becoming the current path.
    bool ApplyPresetDocument(const Serialization::CXmlDataObject &document, const char *path);
    CSelection GetSelection() const;
    void RestoreSelection(const CSelection &selection);
    // The preset at the global index, applied outside the presets lock: a user entry is copied,
    // as a rescan on another thread may replace the list meanwhile.
    void ApplyPreset(int index);
    Core::CString GetUserPresetsFilePath(const char *fileName) const;

    mutable System::CCriticalSection m_presetsLock;
    Core::TOwnership<Containers::IVector<IPreset>> m_factoryPresets;
    CFolder m_factoryFolder;
    CPresetFiles m_userPresets;
    CFolder m_userFolder;
    std::vector<int> m_bankMap;
    // Global index of the preset named "Default", or -1.
    int m_defaultPresetIndex = -1;
    Core::CString m_currentPresetName;
    Core::CString m_currentPresetPath;
    Core::CString m_saveError;
    int m_currentProgram = -1;
    // Also written by MIDI bank select on the thread that delivers MIDI.
    std::atomic<int> m_currentBank{0};
    System::CMTEventProvider m_presetsChangedEvent;
};

} // namespace Wexel::Audio::Plugin
