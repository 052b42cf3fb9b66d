#pragma once

#include "Wexel/Audio/PluginHost/Mapping/ParameterListener.h"

namespace Wexel::Audio::PluginHost {

// Keeps a skin control in step with the hosted parameter assigned to it: the control takes the
// parameter's position, and holds a capture while the parameter is captured. While someone else
// (the user) holds the control, changes and gestures of the parameter leave it alone.
class CMappedParameter : public CParameterListener {
public:
    // Captures the control at once when the hosted parameter is captured.
    CMappedParameter(System::IThreadInvoker *invoker, DataModel::Objects::ICaptureParam &hosted,
                     DataModel::Objects::ICaptureParam &control);
    ~CMappedParameter() override;

    // Also lets go of the control's capture when this object holds it.
    void Disconnect() override;

protected:
    void OnCapture() override;
    void OnValueChanged() override;
    void OnRelease() override;

private:
    DataModel::Objects::ICaptureParam *m_control;
    bool m_captured = false;
};

} // namespace Wexel::Audio::PluginHost
