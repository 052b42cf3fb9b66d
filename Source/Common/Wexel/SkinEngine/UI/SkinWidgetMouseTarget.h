#pragma once

#include "Wexel/GUI/Input/MouseTarget.h"

namespace Wexel::DataModel::Objects {
class IConstAction;
}

namespace Wexel::AppEngine {

// The mouse of a skin's background: left clicks do nothing, a Control-click is a right click, and
// a right click runs the skin's right-click action (not owned; null: none).
class CSkinWidgetMouseTarget : public GUI::CMouseTarget {
public:
    explicit CSkinWidgetMouseTarget(GUI::IMouseTarget *next) : CMouseTarget(next) {}
    void LeftClick(const GUI::IMouseEvent &event) override;
    void RightClick(const GUI::IMouseEvent &event) override;
    const DataModel::Objects::IConstAction *action = nullptr;
};

} // namespace Wexel::AppEngine
