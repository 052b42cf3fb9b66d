#pragma once

#include "Wexel/Core/Containers/Iterator.h"

struct HWND__;

namespace Wexel::GUI {

class IWidget;

// Walks the child windows of a widget as widgets, in z-order from the top; windows that belong to
// no widget of the framework are seen through adapters. Reset goes to the top child, Last to the
// bottom one.
class CWidgetIterator : public Containers::IIterator<IWidget> {
public:
    explicit CWidgetIterator(IWidget &owner) : m_owner(owner) {}

    bool IsDone() const override { return m_current == nullptr; }
    void Close() override { m_current = nullptr; }
    void Reset() override;
    void Next() override;
    const IWidget &GetValue() const override { return *m_current; }
    IWidget &GetValue() override { return *m_current; }
    virtual void Last();
    virtual void Previous();

private:
    void Step(unsigned int direction);

    IWidget &m_owner;
    IWidget *m_current = nullptr;
};

} // namespace Wexel::GUI
