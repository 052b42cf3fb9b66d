#pragma once

#include "Wexel/Core/Events/EventProvider.h"

#include <cstdint>

namespace Wexel::Layout {

// What a group knows of each child: where it sits in the space the group gives it, an absolute
// position, its size as a fraction of the group's inner size and its stretch weight. Alignments
// are the values of Core::Align::EHAlign and EVAlign.
class ILayoutOptions {
public:
    virtual void SetVAlign(int align) = 0;
    virtual void SetHAlign(int align) = 0;
    virtual void SetHPosition(int position) = 0;
    virtual void SetVPosition(int position) = 0;
    // Negative: no fraction.
    virtual void SetWidthFraction(float fraction) = 0;
    virtual void SetHeightFraction(float fraction) = 0;
    // 0: the child does not stretch.
    virtual void SetFlex(float flex) = 0;
    virtual int GetVAlign() const = 0;
    virtual int GetHAlign() const = 0;
    virtual int GetHPosition() const = 0;
    virtual int GetVPosition() const = 0;
    virtual float GetWidthFraction() const = 0;
    virtual float GetHeightFraction() const = 0;
    virtual float GetFlex() const = 0;
    // Notified by every setter that changes a value.
    virtual Core::IEventProvider &GetChangedEvent() = 0;
    virtual ~ILayoutOptions() = default;
};

// The options a group keeps for each child (a copy of those given when the child was added).
class CLayoutOptions : public ILayoutOptions {
public:
    CLayoutOptions() = default;
    // Copies the values; the copy's changed event starts without listeners.
    CLayoutOptions(const CLayoutOptions &other);
    CLayoutOptions &operator=(const CLayoutOptions &) = delete;

    void SetVAlign(int align) override;
    void SetHAlign(int align) override;
    void SetHPosition(int position) override;
    void SetVPosition(int position) override;
    void SetWidthFraction(float fraction) override;
    void SetHeightFraction(float fraction) override;
    // A weight below 0 (or not a number) is taken as 0: the shares of a group or table divide by
    // the sum or the largest of the weights, which a negative weight could bring to 0.
    void SetFlex(float flex) override;
    int GetVAlign() const override { return m_vAlign; }
    int GetHAlign() const override { return m_hAlign; }
    int GetHPosition() const override { return m_hPosition; }
    int GetVPosition() const override { return m_vPosition; }
    float GetWidthFraction() const override { return m_widthFraction; }
    float GetHeightFraction() const override { return m_heightFraction; }
    float GetFlex() const override { return m_flex; }
    Core::IEventProvider &GetChangedEvent() override { return m_changed; }

    // Whether SetHPosition / SetVPosition gave an absolute position.
    bool IsHPositionSet() const { return m_hPositionSet; }
    bool IsVPositionSet() const { return m_vPositionSet; }

private:
    int32_t m_hAlign = 1;
    int32_t m_vAlign = 1;
    int32_t m_hPosition = 0;
    int32_t m_vPosition = 0;
    bool m_hPositionSet = false;
    bool m_vPositionSet = false;
    float m_widthFraction = -1.0f;
    float m_heightFraction = -1.0f;
    float m_flex = 0.0f;
    Core::CEventProvider m_changed;
};

} // namespace Wexel::Layout
