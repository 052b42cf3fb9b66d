#pragma once

namespace Wexel::GUI {

class IEvent;
class IMouseEvent;
class IMouseWheelEvent;

// Receives the mouse input of a native or light widget. LeftClick and RightClick follow the
// matching button-up when the press began on the receiver; Drag follows Move while a button is held.
class IMouseTarget {
public:
    virtual void LeftDown(const IMouseEvent &event) = 0;
    virtual void LeftUp(const IMouseEvent &event) = 0;
    virtual void LeftClick(const IMouseEvent &event) = 0;
    virtual void LeftDoubleClick(const IMouseEvent &event) = 0;
    virtual void RightDown(const IMouseEvent &event) = 0;
    virtual void RightUp(const IMouseEvent &event) = 0;
    virtual void RightClick(const IMouseEvent &event) = 0;
    virtual void RightDoubleClick(const IMouseEvent &event) = 0;
    virtual void Enter(const IMouseEvent &event) = 0;
    virtual void Move(const IMouseEvent &event) = 0;
    virtual void Hover(const IMouseEvent &event) = 0;
    virtual void Leave(const IEvent &event) = 0;
    virtual void Drag(const IMouseEvent &event) = 0;
    virtual void Wheel(const IMouseWheelEvent &event) = 0;
    virtual ~IMouseTarget() = default;
};

// A link of a chain of mouse targets: passes everything it does not override on to the next link,
// fixed at construction and not owned; a null next link ends the chain and ignores the input.
class CMouseTarget : public IMouseTarget {
public:
    explicit CMouseTarget(IMouseTarget *next) : m_next(next) {}

    void LeftDown(const IMouseEvent &event) override {
        if (m_next)
            m_next->LeftDown(event);
    }
    void LeftUp(const IMouseEvent &event) override {
        if (m_next)
            m_next->LeftUp(event);
    }
    void LeftClick(const IMouseEvent &event) override {
        if (m_next)
            m_next->LeftClick(event);
    }
    void LeftDoubleClick(const IMouseEvent &event) override {
        if (m_next)
            m_next->LeftDoubleClick(event);
    }
    void RightDown(const IMouseEvent &event) override {
        if (m_next)
            m_next->RightDown(event);
    }
    void RightUp(const IMouseEvent &event) override {
        if (m_next)
            m_next->RightUp(event);
    }
    void RightClick(const IMouseEvent &event) override {
        if (m_next)
            m_next->RightClick(event);
    }
    void RightDoubleClick(const IMouseEvent &event) override {
        if (m_next)
            m_next->RightDoubleClick(event);
    }
    void Enter(const IMouseEvent &event) override {
        if (m_next)
            m_next->Enter(event);
    }
    void Move(const IMouseEvent &event) override {
        if (m_next)
            m_next->Move(event);
    }
    void Hover(const IMouseEvent &event) override {
        if (m_next)
            m_next->Hover(event);
    }
    void Leave(const IEvent &event) override {
        if (m_next)
            m_next->Leave(event);
    }
    void Drag(const IMouseEvent &event) override {
        if (m_next)
            m_next->Drag(event);
    }
    void Wheel(const IMouseWheelEvent &event) override {
        if (m_next)
            m_next->Wheel(event);
    }

protected:
    IMouseTarget *GetNextTarget() const { return m_next; }

private:
    IMouseTarget *const m_next;
};

} // namespace Wexel::GUI
