#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"

namespace Wexel::DataModel::GUIWidgets {

// What the drawables of the curve graph, the XY curves graph and the grid share: settings whose
// change redraws the whole drawable and is told to the settings' listeners (the skin's exposures
// of them follow it, whoever made the change), the event of the extra pixels that a zoom or a new
// size changes, and an opacity for the next drawing.
class CLineGraphGraphics : public Graphics::C2DGraphicsBase {
public:
    CLineGraphGraphics();
    ~CLineGraphGraphics() override;

    // When a setting changes.
    Core::IEventProvider &GetSettingsChangedEvent() { return m_settingsChanged; }
    // When a zoom or the size changes.
    Core::IEventProvider &GetExtraPixelsChangedEvent() { return m_extraPixelsChanged; }

    // Applies to the next drawing; no redraw of its own.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }

protected:
    template <class T> void Change(T &field, T value) {
        if (field == value)
            return;
        field = value;
        RedrawAll();
        m_settingsChanged.Notify();
    }
    void RedrawAll();
    double Opacity() const { return m_opacity; }

    // Listened to what changes a zoom, and to what changes the picture.
    Core::TCommand<Core::CEventProvider> m_forward{&m_extraPixelsChanged, &Core::CEventProvider::Notify};
    Core::TCommand<CLineGraphGraphics> m_redraw{this, &CLineGraphGraphics::RedrawAll};

private:
    double m_opacity = 1.0;
    Core::CEventProvider m_settingsChanged;
    Core::CEventProvider m_extraPixelsChanged;
};

} // namespace Wexel::DataModel::GUIWidgets
