/*
 * Builds an instance's factory and user preset lists and turns a global index, a step or a MIDI
 * bank and program into a preset to apply. Global indices count the factory entries first, so a
 * user entry's index is its list position plus the factory count, and the bank map holds such
 * global starts. Selecting only records program, bank and name; loading then happens outside the
 * presets lock, through the entry's Apply. Saving and loading files go through an XML document and
 * the instance's WriteState and ReadState hooks. InitializePresets must run first, as the lists
 * are empty until then.
 */
#include "Wexel/Audio/Plugin/PresetsManager.h"

#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/AudioPluginLegacyPreset.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <cstring>

namespace Wexel::Audio::Plugin {

namespace {

const char kDefaultPresetName[] = "Default";
const char kDefaultPresetFileName[] = "Default.preset";
const char kPresetRoot[] = "Preset";
const char kDiffPresetRoot[] = "DiffPreset";
// Preset files keep plain values as attributes and objects as child elements.
const int kPresetDocumentMode = 0;

// The position in the list of the first of the folder's own items named "Default", or -1.
int FindDefaultAmong(const Containers::Folder<int, int> &folder, const Containers::IConstVector<IPreset> &presets) {
    for (int i = 0; i < folder.GetItemCount(); ++i)
        if (std::strcmp(presets.GetAt(folder.GetItem(i)).GetName(), kDefaultPresetName) == 0)
            return folder.GetItem(i);
    return -1;
}

} // namespace

// An empty factory list is put in place at once, so the methods that dereference m_factoryPresets
// work before InitializePresets.
CPresetsManager::CPresetsManager()
    : m_factoryPresets(new CPresetFiles()), m_factoryFolder("Factory Presets"), m_userFolder("User Presets"),
      m_currentPresetName("Default Settings") {}

CPresetsManager::~CPresetsManager() = default;

int CPresetsManager::EnumeratePresets(const char *folderPath, CFolder &folder, CPresetFiles &presets,
                                      IPresetTarget *target, int baseIndex, std::vector<int> *bankMap) {
    return AddListedPresets(CPresetsListing::Walk(folderPath), folder, presets, target, baseIndex, bankMap);
}

// Sub-folders are added before the folder's own files, and the recursion passes no bank map, so
// nested folders count towards their top-level bank. With baseIndex 10, sub-folders of 3 and 2
// presets and 4 loose files, the map becomes 10, 13, 15 and the result is 9. The map counts from
// found and the entries from the list's size, so the two agree only if the list is empty at the
// outermost call.
int CPresetsManager::AddListedPresets(const CPresetsListing &listing, CFolder &folder, CPresetFiles &presets,
                                      IPresetTarget *target, int baseIndex, std::vector<int> *bankMap) {
    int found = 0;
    for (const CPresetsListing &subListing : listing.subFolders) {
        CFolder &subFolder = folder.AddSubFolder(subListing.name.GetCString());
        // Noted even for a sub-folder without presets, which then shares its start with the next
        // bank; bank numbers thus keep following the folders.
        if (bankMap)
            bankMap->push_back(baseIndex + found);
        found += AddListedPresets(subListing, subFolder, presets, target, baseIndex, nullptr);
    }
    if (bankMap && !listing.files.empty())
        bankMap->push_back(baseIndex + found);
    for (const Core::CString &path : listing.files) {
        const int position = presets.GetCount();
        presets.Add(new CXMLPresetFile(baseIndex + position, path.GetCString(), target));
        folder.AddItem(position);
        ++found;
    }
    return found;
}

// The factory list must be complete before SetUserPresets, which takes its count as the first user
// index. Legacy presets replace the factory folder's files altogether and lie flat in the folder
// node, item i being preset i.
void CPresetsManager::InitializePresets() {
    Core::CAutoLock lock(m_presetsLock);
    m_factoryFolder.Clear();
    const int legacyCount = GetLegacyPresets().GetCount();
    if (legacyCount > 0) {
        m_factoryPresets.Set(new CAudioPluginLegacyPresets(*this), 1);
        for (int i = 0; i < legacyCount; ++i)
            m_factoryFolder.AddItem(i);
    } else {
        CPresetFiles *files = new CPresetFiles();
        m_factoryPresets.Set(files, 1);
        AddListedPresets(*CPresetsListingCache::Get(GetFilePaths().GetFactoryPresetsFolder()), m_factoryFolder, *files,
                         this, 0, nullptr);
    }
    SetUserPresets(*CPresetsListingCache::Get(GetFilePaths().GetUserPresetsFolder()));
}

// Refresh is used instead of Get so that the disk is read even when the cached stamps look
// unchanged. The factory list is left as it is.
void CPresetsManager::RescanPresets() {
    Core::CAutoLock lock(m_presetsLock);
    SetUserPresets(*CPresetsListingCache::Refresh(GetFilePaths().GetUserPresetsFolder()));
}

void CPresetsManager::SetUserPresets(const CPresetsListing &listing) {
    Core::CAutoLock lock(m_presetsLock);
    m_userPresets.Clear();
    m_userFolder.Clear();
    m_bankMap.clear();
    const int factoryCount = m_factoryPresets->GetCount();
    AddListedPresets(listing, m_userFolder, m_userPresets, this, factoryCount, &m_bankMap);
    // A user "Default" takes precedence over a factory one. Its position is shifted to a global
    // index: with 10 factory presets, position 7 becomes 17. A factory position is already global.
    const int userDefault = FindDefaultAmong(m_userFolder, m_userPresets);
    m_defaultPresetIndex =
        userDefault >= 0 ? factoryCount + userDefault : FindDefaultAmong(m_factoryFolder, *m_factoryPresets);
}

Core::CString CPresetsManager::GetCurrentPresetName() const {
    Core::CAutoLock lock(m_presetsLock);
    return m_currentPresetName;
}

Core::CString CPresetsManager::GetCurrentPresetPath() const {
    Core::CAutoLock lock(m_presetsLock);
    return m_currentPresetPath;
}

void CPresetsManager::SetCurrentPresetName(const char *name) {
    Core::CAutoLock lock(m_presetsLock);
    m_currentPresetName = name;
}

void CPresetsManager::SetCurrentPresetPath(const char *path) {
    Core::CAutoLock lock(m_presetsLock);
    m_currentPresetPath = path;
}

int CPresetsManager::GetCurrentProgram() const {
    Core::CAutoLock lock(m_presetsLock);
    return m_currentProgram;
}

std::vector<int> CPresetsManager::GetBankMap() const {
    Core::CAutoLock lock(m_presetsLock);
    return m_bankMap;
}

// The pointer leads into a list and the lock is released on return, so a caller that may meet a
// rescan holds GetPresetsLock while using it.
const IPreset *CPresetsManager::GetDefaultPreset() const {
    Core::CAutoLock lock(m_presetsLock);
    const int factoryCount = m_factoryPresets->GetCount();
    if (m_defaultPresetIndex < 0)
        return nullptr;
    if (m_defaultPresetIndex < factoryCount)
        return &m_factoryPresets->GetAt(m_defaultPresetIndex);
    return &m_userPresets.GetAt(m_defaultPresetIndex - factoryCount);
}

// The index may leave the range here; LoadCurrentProgram wraps it. From the initial -1, this goes
// to -2 and so to the last preset, while LoadNextPreset goes to 0, the first.
void CPresetsManager::LoadPreviousPreset() {
    {
        Core::CAutoLock lock(m_presetsLock);
        --m_currentProgram;
    }
    LoadCurrentProgram();
}

void CPresetsManager::LoadNextPreset() {
    {
        Core::CAutoLock lock(m_presetsLock);
        ++m_currentProgram;
    }
    LoadCurrentProgram();
}

void CPresetsManager::LoadCurrentProgram() {
    int index;
    {
        Core::CAutoLock lock(m_presetsLock);
        const int total = m_factoryPresets->GetCount() + m_userPresets.GetCount();
        // With 19 presets, 19 becomes 0 and -1 becomes 18. With none, the index becomes 0 and
        // ApplyPreset finds nothing there.
        if (m_currentProgram >= total)
            m_currentProgram = 0;
        else if (m_currentProgram < 0)
            m_currentProgram = total > 0 ? total - 1 : 0;
        index = m_currentProgram;
    }
    ApplyPreset(index);
}

// An index outside both lists is ignored. The lock covers only the lookup, because Apply may read
// a state chunk, during which the lock must not be held.
void CPresetsManager::ApplyPreset(int index) {
    IPreset *factoryPreset = nullptr;
    CXMLPresetFile userPreset;
    {
        Core::CAutoLock lock(m_presetsLock);
        const int factoryCount = m_factoryPresets->GetCount();
        if (index >= 0 && index < factoryCount)
            factoryPreset = &m_factoryPresets->GetAt(index);
        else if (index >= factoryCount && index - factoryCount < m_userPresets.GetCount())
            userPreset = m_userPresets[index - factoryCount];
        else
            return;
    }
    // The factory list never changes after InitializePresets.
    if (factoryPreset)
        factoryPreset->Apply();
    else
        userPreset.Apply();
}

// An index beyond the lists, or a negative one, is still recorded but leaves the preset name
// unchanged; a negative one also gives bank 0.
void CPresetsManager::SelectProgram(int index) {
    {
        Core::CAutoLock lock(m_presetsLock);
        m_currentProgram = index;
        const int factoryCount = m_factoryPresets->GetCount();
        if (index < factoryCount) {
            m_currentBank = 0;
            if (index >= 0)
                m_currentPresetName = m_factoryPresets->GetAt(index).GetName();
        } else {
            if (index - factoryCount < m_userPresets.GetCount())
                m_currentPresetName = m_userPresets.GetAt(index - factoryCount).GetName();
            int bank = 0;
            // Counts the banks that start at or before the index, which gives the 1-based number
            // ProgramChange expects. With starts 10, 13, 15, index 14 gives bank 2. Where an empty
            // bank shares its start with the next, the later one is chosen.
            while (bank < static_cast<int>(m_bankMap.size()) && m_bankMap[bank] <= index)
                ++bank;
            m_currentBank = bank;
        }
    }
    NotifyPresetsChanged();
}

void CPresetsManager::ProgramChange(int bank, int program) {
    if (bank < 0 || program < 0)
        return;
    int index;
    {
        Core::CAutoLock lock(m_presetsLock);
        // The lock is re-entrant, so the rescan runs inside it and no other thread can replace the
        // map or the lists before the index is worked out. Bank 0 needs no rescan, as the factory
        // list is fixed.
        if (bank != 0)
            RescanPresets();
        const int factoryCount = m_factoryPresets->GetCount();
        int start = 0;
        int end = factoryCount;
        if (bank != 0) {
            const int banks = static_cast<int>(m_bankMap.size());
            if (bank - 1 >= banks)
                return;
            // With 10 factory presets, starts 10, 13, 15 and 9 user presets, bank 2 spans 13 to
            // 14: program 1 gives index 14 and program 2 is refused. The last bank ends at the
            // total, 19.
            start = m_bankMap[bank - 1];
            end = bank < banks ? m_bankMap[bank] : factoryCount + m_userPresets.GetCount();
        }
        index = start + program;
        if (index >= end)
            return;
    }
    SelectProgram(index);
    LoadCurrentProgram();
}

bool CPresetsManager::SavePresetFile(const char *path) {
    Core::CString previousName;
    Core::CString previousPath;
    {
        // The state chunk carries the new name, so it is set before the state is written and put
        // back when the file could not be saved.
        Core::CAutoLock lock(m_presetsLock);
        previousName = m_currentPresetName;
        previousPath = m_currentPresetPath;
        m_currentPresetName = CoreUtilities::GetFileNameWithoutExtension(path);
        m_currentPresetPath = path;
    }
    Serialization::CXmlDataObject document(kPresetRoot, kPresetDocumentMode);
    // A failed WriteState skips SaveToFile, so no partly written state is saved. Without
    // persistence, the document is saved with just its root.
    const bool saved = (!IsStatePersisted() || WriteState(document)) && document.SaveToFile(path);
    {
        Core::CAutoLock lock(m_presetsLock);
        m_saveError = document.GetSaveError() ? document.GetSaveError() : "";
        if (!saved) {
            m_currentPresetName = previousName;
            m_currentPresetPath = previousPath;
        }
    }
    // Refreshing replaces only the user folder's listing, but the path may lie in another cached
    // folder, so all listings are dropped first. This happens after a failed save too.
    CPresetsListingCache::Invalidate();
    RescanPresets();
    NotifyPresetsChanged();
    return saved;
}

Core::CString CPresetsManager::GetSaveError() const {
    Core::CAutoLock lock(m_presetsLock);
    return m_saveError;
}

bool CPresetsManager::ReadPresetDocument(const char *path, Serialization::CXmlDataObject &document) {
    if (!path || !document.LoadFromFile(path))
        return false;
    // Only preset documents: any other XML file (a skin, settings) would reset the whole state.
    const char *root = document.GetElementName();
    const bool differential = root && std::strcmp(root, kDiffPresetRoot) == 0;
    if (!differential && !(root && std::strcmp(root, kPresetRoot) == 0))
        return false;
    // The document carries the flag to ReadState, so it has to be set before the document is
    // applied.
    document.SetDifferential(differential);
    return true;
}

// The path changes only once ReadState has accepted the document; the name is set by ReadState
// itself. The presets lock must not be held here.
bool CPresetsManager::ApplyPresetDocument(const Serialization::CXmlDataObject &document, const char *path) {
    if (!ReadState(document))
        return false;
    SetCurrentPresetPath(path);
    NotifyPresetsChanged();
    return true;
}

// The current program and bank are not selected anew, unlike in LoadProgramFile.
bool CPresetsManager::LoadPresetFile(const char *path) {
    Serialization::CXmlDataObject document(kPresetRoot, kPresetDocumentMode);
    return ReadPresetDocument(path, document) && ApplyPresetDocument(document, path);
}

// The program is selected before the state is read, whose own name then wins, and given back when
// the state is refused (which changes nothing else).
bool CPresetsManager::LoadProgramFile(int index, const char *path) {
    Serialization::CXmlDataObject document(kPresetRoot, kPresetDocumentMode);
    if (!ReadPresetDocument(path, document))
        return false;
    // Taken only after the file has proved to be a preset document, so an unreadable file neither
    // changes the selection nor raises an event.
    const CSelection previous = GetSelection();
    SelectProgram(index);
    if (ApplyPresetDocument(document, path))
        return true;
    RestoreSelection(previous);
    return false;
}

// One lock spans the three values, so they belong to the same selection. The preset path is not
// among them, as a refused state never changes it.
CPresetsManager::CSelection CPresetsManager::GetSelection() const {
    Core::CAutoLock lock(m_presetsLock);
    return {m_currentProgram, m_currentBank, m_currentPresetName};
}

// Writes the values back directly: SelectProgram would take the name from the lists, whereas the
// earlier name may have come from a state chunk or a saved file.
void CPresetsManager::RestoreSelection(const CSelection &selection) {
    {
        Core::CAutoLock lock(m_presetsLock);
        m_currentProgram = selection.program;
        m_currentBank = selection.bank;
        m_currentPresetName = selection.name;
    }
    NotifyPresetsChanged();
}

Core::CString CPresetsManager::GetUserPresetsFilePath(const char *fileName) const {
    Core::CString path(GetFilePaths().GetUserPresetsFolder());
    CoreUtilities::AppendToPath(path, fileName);
    return path;
}

// The rescan at the end of SavePresetFile makes the new file the default preset, and a successful
// save also makes it the current one.
bool CPresetsManager::SaveUserDefaultPreset() {
    return SavePresetFile(GetUserPresetsFilePath(kDefaultPresetFileName).GetCString());
}

bool CPresetsManager::LoadDefaultPreset() {
    int index;
    {
        Core::CAutoLock lock(m_presetsLock);
        index = m_defaultPresetIndex;
    }
    if (index >= 0)
        ApplyPreset(index);
    else
        ResetToDefaults();
    return true;
}

// The rescan looks for "Default" again, so the default falls back to the factory preset of that
// name, or to none. The current preset's name and path stay as they are.
void CPresetsManager::ClearUserDefaultPreset() {
    const Core::CString path = GetUserPresetsFilePath(kDefaultPresetFileName);
    if (System::FileExists(path.GetCString()))
        System::DeleteFile(path.GetCString());
    CPresetsListingCache::Invalidate();
    RescanPresets();
}

} // namespace Wexel::Audio::Plugin
