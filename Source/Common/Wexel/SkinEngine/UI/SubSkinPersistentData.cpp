/*
 * Saves and restores a sub-skin's source and model values as a single property value. The wrapper
 * listens to the sub-skin and passes changes on to its own listeners, but collects the model's
 * values only when GetValue is called and a state change has marked them stale. SetValue goes the
 * other way, filling the same cache and handing it to the sub-skin. The data class handles the
 * stream form.
 */
#include "Wexel/SkinEngine/UI/SubSkinPersistentData.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/SkinEngine/UI/GUISubSkinLightWidget.h"

#include <cstring>

namespace Wexel::AppEngine {

namespace {
// These words are written to saved data, so changing one would leave the type in existing data
// unrecognised.
const char *const FileType = "file";
const char *const StringType = "string";
} // namespace

const void *CSubSkinPersistentData::GetInterface(const char *interfaceId) const {
    return const_cast<CSubSkinPersistentData *>(this)->GetInterface(interfaceId);
}

void *CSubSkinPersistentData::GetInterface(const char *interfaceId) {
    if (!interfaceId)
        return nullptr;
    // The void pointer is the object itself, which SetValue relies on when it casts the result for
    // this id straight back to the class.
    if (std::strcmp(interfaceId, ClassID) == 0)
        return this;
    if (std::strcmp(interfaceId, DataModel::Objects::IDynamicPropertyValue::InterfaceID) == 0)
        return static_cast<DataModel::Objects::IDynamicPropertyValue *>(this);
    return nullptr;
}

bool CSubSkinPersistentData::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool result = true;
    if (sourceType == 0 || sourceType == 1)
        result = stream.WriteString("srcType", sourceType == 0 ? FileType : StringType);
    // The write stands left of the && so that it still runs after an earlier failure; the result
    // remembers that failure.
    result = stream.WriteString("src", source.GetCString()) && result;
    return stream.WriteObject("state", state) && result;
}

bool CSubSkinPersistentData::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    char *text = nullptr;
    if (stream.ReadString("srcType", &text)) {
        Core::CString type;
        type.Attach(text);
        if (type == FileType)
            sourceType = 0;
        else if (type == StringType)
            sourceType = 1;
    }
    text = nullptr;
    const bool hasSource = stream.ReadString("src", &text);
    if (hasSource)
        source.Attach(text);
    const bool hasState = stream.ReadObject("state", state);
    // A differential stream may omit either entry; an absent source leaves the present one in
    // place.
    return (hasSource && hasState) || stream.IsDifferential();
}

CSubSkinPersistentWrapper::CSubSkinPersistentWrapper(CGUISubSkinLightWidget &subSkin)
    : m_info("", ""), m_subSkin(&subSkin), m_onSourceChanged(this, &CSubSkinPersistentWrapper::OnSourceChanged),
      m_onStateChanged(this, &CSubSkinPersistentWrapper::OnStateChanged) {
    subSkin.GetSourceChangedEvent().AddListener(m_onSourceChanged);
    subSkin.GetMarkupChangedEvent().AddListener(m_onSourceChanged);
    subSkin.GetSkinData().GetSkinModel().GetPersistentChangedEvent().AddListener(m_onStateChanged);
}

CSubSkinPersistentWrapper::~CSubSkinPersistentWrapper() {
    Disconnect();
}

// The listeners are members of this object, so they have to be removed before it dies. The cleared
// pointer makes a second call, such as the destructor's, do nothing.
void CSubSkinPersistentWrapper::Disconnect() {
    if (!m_subSkin)
        return;
    m_subSkin->GetSourceChangedEvent().RemoveListener(m_onSourceChanged);
    m_subSkin->GetMarkupChangedEvent().RemoveListener(m_onSourceChanged);
    m_subSkin->GetSkinData().GetSkinModel().GetPersistentChangedEvent().RemoveListener(m_onStateChanged);
    m_subSkin = nullptr;
}

void CSubSkinPersistentWrapper::OnStateChanged() {
    // Changes raised while SetValue runs do not mark the cache stale, as it already holds the
    // values being applied; listeners are still told.
    if (!m_updating)
        m_dirty = true;
    m_valueChanged.Notify();
}

// The reference is to the shared cache, which a later GetValue or SetValue overwrites, so a caller
// that needs to keep the value must copy it. After Disconnect the last cached value is returned.
const DataModel::Objects::IDynamicPropertyValue &CSubSkinPersistentWrapper::GetValue() const {
    if (!m_subSkin)
        return m_cache;
    if (m_dirty) {
        m_cache.state.Clear();
        m_subSkin->GetSkinData().GetSkinModel().StoreState(m_cache.state);
        m_dirty = false;
    }
    m_cache.source = m_subSkin->GetSource();
    m_cache.sourceType = m_subSkin->GetSourceType();
    return m_cache;
}

void CSubSkinPersistentWrapper::SetValue(const DataModel::Objects::IDynamicPropertyValue &value) {
    if (!m_subSkin)
        return;
    m_updating = true;
    if (const auto *data =
            static_cast<const CSubSkinPersistentData *>(value.GetInterface(CSubSkinPersistentData::ClassID))) {
        m_cache.sourceType = data->sourceType;
        m_cache.source = data->source;
        m_cache.state = data->state;
    } else {
        m_cache.sourceType = CGUISubSkinLightWidget::kFileSource;
        m_cache.source = m_subSkin->GetDefaultSource();
        m_cache.state.Clear();
    }
    m_subSkin->SetSource(m_cache.source.GetCString(), m_cache.sourceType, &m_cache.state);
    m_updating = false;
}

// Captures do not nest: two calls in a row notify once, and one Release ends both. The flag
// changes before the event, so listeners already see the new state.
void CSubSkinPersistentWrapper::Capture() {
    if (m_captured)
        return;
    m_captured = true;
    m_captureEvent.Notify();
}

void CSubSkinPersistentWrapper::Release() {
    if (!m_captured)
        return;
    m_captured = false;
    m_releaseEvent.Notify();
}

} // namespace Wexel::AppEngine

// Explicit instantiation emits the factory's members here, although no other code in this file
// uses them.
template struct Wexel::Runtime::TStaticFactory<Wexel::AppEngine::CSubSkinPersistentData,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
