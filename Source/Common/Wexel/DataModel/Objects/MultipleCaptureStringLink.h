#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/MultipleCaptureObjectLink.h"

namespace Wexel::DataModel::Objects {

// Texts that show a group of texts: every target, the changed source included, receives the
// source texts joined in source order with the separator between neighbours.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString> {
public:
    CMultipleCaptureStringLink();
    ~CMultipleCaptureStringLink() override;

    void SetSeparator(const char *separator);
    const char *GetSeparator() const { return m_separator.GetCString(); }

protected:
    void Update(IConstCaptureString *changed) override;

private:
    Core::CString m_separator;
};

} // namespace Wexel::DataModel::Objects
