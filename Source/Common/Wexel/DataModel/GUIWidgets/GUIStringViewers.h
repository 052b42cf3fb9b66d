#pragma once

#include "Wexel/DataModel/Controls/StringViewer.h"
#include "Wexel/DataModel/GUIWidgets/GUISysStringFineEditDialog.h"
#include "Wexel/Graphics/Drawers/TextDrawer.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <memory>

namespace Wexel::DataModel::GUIWidgets {

// TEXT with "string_id": a string's text, following it; no input. The string is not owned.
class CGUIStringViewer : public GUI::CLightWidget {
public:
    CGUIStringViewer(Objects::IConstCaptureString &string, bool transparent);
    ~CGUIStringViewer() override;

    Controls::CStringViewer &GetStringViewer() { return m_viewer; }
    Graphics::CTextDrawer &GetTextDrawer() { return m_drawer; }
    Graphics::I2DGraphics &GetGraphics() override { return m_drawer; }

private:
    Controls::CStringViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

// TEXT_FIELD: a string's text that a click opens for typing in the string fine-edit dialog at the
// pointer (a double click instead, when asked), and that a right press resets to the string's
// default. The string is not owned.
class CGUIStringEditableViewer : public GUI::CLightWidget {
public:
    CGUIStringEditableViewer(Objects::ICaptureString &string, bool transparent);
    ~CGUIStringEditableViewer() override;

    void SetOpenOnClick(bool openOnClick) { m_openOnClick = openOnClick; }
    Controls::CStringControl &GetStringControl() { return m_control; }
    Graphics::CTextDrawer &GetTextDrawer() { return m_drawer; }
    CGUISysStringFineEditDialog *GetEditor() { return m_mouse.GetEditor(); }

    Graphics::I2DGraphics &GetGraphics() override { return m_drawer; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    class CMouseEvents : public GUI::CMouseTarget {
    public:
        CMouseEvents(GUI::IMouseTarget *next, CGUIStringEditableViewer &owner);

        CGUISysStringFineEditDialog *GetEditor() { return m_editor.get(); }
        void LeftClick(const GUI::IMouseEvent &event) override;
        void LeftDoubleClick(const GUI::IMouseEvent &event) override;
        void RightDown(const GUI::IMouseEvent &event) override;

    private:
        void OpenEditor(const GUI::IMouseEvent &event);

        CGUIStringEditableViewer &m_owner;
        std::unique_ptr<CGUISysStringFineEditDialog> m_editor;
    };

    Controls::CStringControl m_control;
    Graphics::CTextDrawer m_drawer;
    CMouseEvents m_mouse;
    bool m_openOnClick = true;
};

} // namespace Wexel::DataModel::GUIWidgets
