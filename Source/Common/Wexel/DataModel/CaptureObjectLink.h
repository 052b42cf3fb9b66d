#pragma once

#include "Wexel/DataModel/BaseCaptureObjectLink.h"

namespace Wexel::DataModel {

// The copying link: the target takes the source's value as it is (texts, curves, surfaces and
// custom properties by reference; the target's SetValue keeps its own copy).
template <class TSource, class TTarget> class TCaptureObjectLink : public TBaseCaptureObjectLink<TSource, TTarget> {
public:
    explicit TCaptureObjectLink(TSource *source = nullptr, TTarget *target = nullptr)
        : TBaseCaptureObjectLink<TSource, TTarget>(source, target) {}

protected:
    void Update() override {
        if (this->m_source && this->m_target)
            this->m_target->SetValue(this->m_source->GetValue());
    }
};

} // namespace Wexel::DataModel
