// A leaf of a layout tree for the layout tests: a cell with a natural size, taken again whenever
// the cell is dirty (as a widget's cell takes its widget's size), that counts its passes.
#pragma once

#include "Wexel/GUI/Layout/LayoutCell.h"

namespace LayoutTest {

class CTestLeafCell : public Wexel::Layout::CLayoutCell {
public:
    CTestLeafCell(int width, int height, bool *deleted = nullptr) : m_natural(width, height), m_deleted(deleted) {}
    ~CTestLeafCell() override {
        if (m_deleted)
            *m_deleted = true;
    }

    void Clear() override { ++clears; }
    void UpdateSize() override {
        ++updates;
        if (!m_dirty.IsDirty())
            return;
        SetSize(m_natural);
        m_dirty.ClearDirty();
    }
    void Place(const Wexel::Core::C2DPoint &origin, const Wexel::Core::C2DPoint &position) override {
        ++places;
        m_origin = origin;
        StorePosition(position);
    }

    // A new natural size, as a widget that changed its own: the cell asks for a layout.
    void SetNaturalSize(int width, int height) {
        m_natural = Wexel::Core::C2DSize(width, height);
        RequestLayout();
    }
    Wexel::Core::C2DSize Size() const {
        Wexel::Core::C2DSize size;
        GetSize(size);
        return size;
    }

    int clears = 0;
    int updates = 0;
    int places = 0;

private:
    Wexel::Core::C2DSize m_natural;
    bool *m_deleted;
};

} // namespace LayoutTest
