#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel::Objects {

// The common part of the read-only parameters computed from other objects (a curve read at a
// parameter, a surface read at two): it follows up to three sources, announces every change of
// any of them as its own, is captured while any source it follows is captured, and keeps a copy
// of the information record that describes its value. Sources are never owned.
class CValueReadingParam : public virtual TIConstCaptureObjectWrapper<double, IConstParamInfo> {
public:
    CValueReadingParam(const CValueReadingParam &) = delete;
    CValueReadingParam &operator=(const CValueReadingParam &) = delete;

    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override;
    const IConstParamInfo &GetInfo() const override { return m_info; }

protected:
    static constexpr int MaxSources = 3;

    CValueReadingParam();
    ~CValueReadingParam() override;

    // Moves the listeners of a source slot from its previous object to the given one (null
    // detaches). A capture held through the previous object ends with it.
    template <class TSource> void Follow(int slot, const TSource *source) { Follow(slot, source, source); }
    // Follows the record whose axis the object describes (null stops); CopyInfo runs now and
    // whenever that record changes.
    void FollowInfo(const IConstObjectInfo *info);
    virtual void CopyInfo() {}
    CParamInfo &GetInfoRecord() { return m_info; }

private:
    // The listeners on one source, and whether that source is held captured.
    struct CSlot {
        void OnValueChanged();
        void OnCaptured();
        void OnReleased();

        CValueReadingParam *owner = nullptr;
        Core::IEventProvider *valueEvent = nullptr;
        Core::IEventProvider *captureEvent = nullptr;
        Core::IEventProvider *releaseEvent = nullptr;
        bool captured = false;
        Core::TCommand<CSlot> onValueChanged{this, &CSlot::OnValueChanged};
        Core::TCommand<CSlot> onCaptured{this, &CSlot::OnCaptured};
        Core::TCommand<CSlot> onReleased{this, &CSlot::OnReleased};
    };

    void Follow(int slot, const Core::IValueChangedEventProvider *valueSource, const Core::IConstCapture *capture);
    void OnInfoChanged() { CopyInfo(); }

    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    CParamInfo m_info;
    CSlot m_slots[MaxSources];
    const IConstObjectInfo *m_followedInfo = nullptr;
    Core::TCommand<CValueReadingParam> m_infoCommand{this, &CValueReadingParam::OnInfoChanged};
};

} // namespace Wexel::DataModel::Objects
