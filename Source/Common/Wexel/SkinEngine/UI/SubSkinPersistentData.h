#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

namespace Wexel::AppEngine {

class CGUISubSkinLightWidget;

// What a persistent sub-skin keeps in its parent skin's state: the type of its source ("srcType":
// "file" or "string"), the source ("src") and its model's values ("state").
class CSubSkinPersistentData : public DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{C01F507E-1AD7-494C-819F-CD269B04257B}";
    static constexpr const char *InterfaceID = ClassID;

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A type other than "file" or "string" keeps the current one; a full stream needs "src" and
    // "state".
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;
    IDynamicPropertyValue *Clone() const override { return new CSubSkinPersistentData(*this); }
    // Never equal: writing one is always a change.
    bool IsEqual(const IDynamicPropertyValue &) const override { return false; }

    int sourceType = 0;
    Core::CString source;
    CModelState state;
};

// "<id>.persistent_data": the sub-skin's source and values as one custom property of its parent
// skin, so that a saved parent restores the sub-skin as it was. Reading takes the sub-skin's
// current values; writing sets its source with the values (another kind of value resets it to the
// element's source with no values). The sub-skin is not owned and outlives the property until it
// is disconnected.
class CSubSkinPersistentWrapper : public virtual DataModel::Objects::ICaptureCustomProperty,
                                  public virtual Core::IDisconnect {
public:
    explicit CSubSkinPersistentWrapper(CGUISubSkinLightWidget &subSkin);
    ~CSubSkinPersistentWrapper() override;

    const DataModel::Objects::IDynamicPropertyValue &GetValue() const override;
    void SetValue(const DataModel::Objects::IDynamicPropertyValue &value) override;
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    const DataModel::Objects::IConstCustomPropertyInfo &GetInfo() const override { return m_info; }
    void Capture() override;
    void Release() override;
    bool IsCaptured() const override { return m_captured; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    void Disconnect() override;

private:
    void OnSourceChanged() { m_valueChanged.Notify(); }
    void OnStateChanged();

    DataModel::Objects::CCustomPropertyInfo m_info;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    bool m_captured = false;
    CGUISubSkinLightWidget *m_subSkin;
    Core::TCommand<CSubSkinPersistentWrapper> m_onSourceChanged;
    Core::TCommand<CSubSkinPersistentWrapper> m_onStateChanged;
    mutable CSubSkinPersistentData m_cache;
    mutable bool m_dirty = true;
    bool m_updating = false;
};

} // namespace Wexel::AppEngine
