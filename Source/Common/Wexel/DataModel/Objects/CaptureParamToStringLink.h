#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/BaseCaptureObjectLink.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ParamDataToText.h"

namespace Wexel::DataModel::Objects {

// Shows a parameter in a text: the parameter's own display text of its value, a space and its
// unit ("{text_value} {unit}", numbers "%.1f"). A change of the converter's settings or of the
// parameter's record rewrites the text at once, even on a disabled or paused link.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString> {
public:
    explicit CCaptureParamToStringLink(IConstCaptureParam *source = nullptr, ICaptureString *target = nullptr);
    ~CCaptureParamToStringLink() override;

    // For the skin's value-format attributes.
    CParamDataToText &GetConverter() { return m_converter; }

protected:
    void Update() override;
    void OnSourceDetaching() override;
    void OnSourceAttached() override;

private:
    void OnConverterChanged();
    // The converter takes the source's record, or a blank real parameter's without a source.
    void RefreshInfo();

    CParamDataToText m_converter;
    Core::TCommand<CCaptureParamToStringLink> m_converterCommand;
    Core::TCommand<CCaptureParamToStringLink> m_infoCommand;
};

} // namespace Wexel::DataModel::Objects
