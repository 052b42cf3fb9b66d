#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Controls/HSVColorGradient.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

namespace Wexel::DataModel::Controls {
class IParamViewerConfig;
}

namespace Wexel::DataModel::GUIWidgets {

// What the colour maps of a surface and of a curve over time share: the low and high colours with
// their gradient in hue, saturation and value, the anti-alias flag, the sample rate and the opacity,
// which show at the next drawing and are told to the settings' listeners; and the extra pixels of
// the viewer's zoom on each axis, told when the zoom or the size changes. The axes' configurations
// and the zoom's event belong to the viewer, which outlives the drawer.
class CColorMapDrawerBase : public Graphics::C2DGraphicsBase {
public:
    void SetLowColor(const Graphics::CRGBColor &color);
    void SetHighColor(const Graphics::CRGBColor &color);
    void SetAntiAlias(bool antiAlias);
    bool IsAntiAlias() const { return m_antiAlias; }
    void SetSampleRate(float rate);
    float GetSampleRate() const { return m_sampleRate; }

    double GetXExtraPixels() const;
    double GetYExtraPixels() const;
    Core::IEventProvider &GetSettingsChangedEvent() { return m_settingsChanged; }
    Core::IEventProvider &GetExtraPixelsChangedEvent() { return m_extraPixelsChanged; }

    // I2DDrawer
    bool HitTest(const Core::C2DPoint &) override { return true; }
    // Applies to the next drawing.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return false; }

protected:
    CColorMapDrawerBase(const Controls::IParamViewerConfig &x, const Controls::IParamViewerConfig &y,
                        Core::IEventProvider &zoomChanged);
    ~CColorMapDrawerBase() override;

    void RedrawAll();
    void NotifySettingsChanged() { m_settingsChanged.Notify(); }

    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    double m_opacity = 1.0;
    Controls::CHSVColorGradient m_gradient;

private:
    const Controls::IParamViewerConfig &m_x;
    const Controls::IParamViewerConfig &m_y;
    Core::IEventProvider &m_zoomChanged;
    Graphics::CRGBColor m_low{0, 0, 0};
    Graphics::CRGBColor m_high{255, 255, 255};
    Core::CEventProvider m_settingsChanged;
    Core::CEventProvider m_extraPixelsChanged;
    Core::TCommand<Core::CEventProvider> m_relay{&m_extraPixelsChanged, &Core::CEventProvider::Notify};
};

} // namespace Wexel::DataModel::GUIWidgets
