#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/ParametrizedFunction.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Wexel::DataModel::Objects {

// A read-only capture object whose value is a formula over other objects of a skin model («gain *
// 2 / gain.max», «shape(x) * depth»): each formula parameter is bound by name to a capture object
// of its kind, whose value is pushed into the formula at connection and at every change, after
// which the object announces a change of its own. Captures of the sources are relayed as one
// gesture: the capture event at the first source captured, the release event when the last is
// released. It owns the parametrized function; its sources must outlive it or be disconnected.
template <class TFunction, class TBase, class TWrapperInterface>
class TParametrizedCaptureObject : public TBase, public virtual TWrapperInterface {
public:
    using ParametrizedFunction = Math::TIParametrizedFunction<TFunction>;

    explicit TParametrizedCaptureObject(ParametrizedFunction *function)
        : TBase(BaseFunction(function->GetFunction()), false), m_function(function) {}
    TParametrizedCaptureObject(const TParametrizedCaptureObject &) = delete;
    TParametrizedCaptureObject &operator=(const TParametrizedCaptureObject &) = delete;
    ~TParametrizedCaptureObject() override { Disconnect(); }

    // Binding a name again replaces its source of that kind.
    void ConnectParamVariable(const char *name, IConstCaptureParam &source) { Connect(m_params, name, source); }
    void ConnectCurveVariable(const char *name, IConstCaptureCurve &source) { Connect(m_curves, name, source); }
    void ConnectSurfaceVariable(const char *name, IConstCaptureSurface &source) { Connect(m_surfaces, name, source); }

    // Drops every binding without a release notification; the formula keeps its last values.
    void Disconnect() override {
        m_captures = 0;
        m_params.clear();
        m_curves.clear();
        m_surfaces.clear();
    }

    // The record that the element fills.
    using TBase::GetInfoRecord;

private:
    // One bound formula parameter: listens to its source while it lives. It counts in the
    // object's gesture only between a capture and a release of its own source, so a release
    // without a capture (the source was captured before the binding) is not counted twice.
    template <class TSource> class THandler {
    public:
        THandler(const char *name, TParametrizedCaptureObject &owner, TSource &source)
            : m_owner(owner), m_name(name), m_source(source) {
            m_source.GetCaptureEvent().AddListener(m_captureCommand);
            m_source.GetReleaseEvent().AddListener(m_releaseCommand);
            m_source.GetValueChangedEventProvider().AddListener(m_valueCommand);
            OnValueChanged();
            if (m_source.IsCaptured())
                OnCapture();
        }
        THandler(const THandler &) = delete;
        THandler &operator=(const THandler &) = delete;
        ~THandler() {
            m_source.GetCaptureEvent().RemoveListener(m_captureCommand);
            m_source.GetReleaseEvent().RemoveListener(m_releaseCommand);
            m_source.GetValueChangedEventProvider().RemoveListener(m_valueCommand);
        }

        // Replacing a captured source ends its part of the gesture.
        void ReleaseForReplacement() { OnRelease(); }

    private:
        void OnCapture() {
            if (m_captured)
                return;
            m_captured = true;
            m_owner.CaptureOne();
        }
        void OnRelease() {
            if (!m_captured)
                return;
            m_captured = false;
            m_owner.ReleaseOne();
        }
        void OnValueChanged() {
            if (m_owner.m_function->SetParameter(m_name.c_str(), m_source.GetValue()))
                m_owner.NotifyEvent(m_owner.GetValueChangedEventProvider());
        }

        TParametrizedCaptureObject &m_owner;
        std::string m_name;
        TSource &m_source;
        bool m_captured = false;
        Core::TCommand<THandler> m_captureCommand{this, &THandler::OnCapture};
        Core::TCommand<THandler> m_releaseCommand{this, &THandler::OnRelease};
        Core::TCommand<THandler> m_valueCommand{this, &THandler::OnValueChanged};
    };

    // Names compared byte for byte.
    template <class TSource> using THandlers = std::unordered_map<std::string, std::unique_ptr<THandler<TSource>>>;

    template <class TSource> void Connect(THandlers<TSource> &handlers, const char *name, TSource &source) {
        if (!name)
            return;
        auto found = handlers.find(name);
        if (found != handlers.end()) {
            std::unique_ptr<THandler<TSource>> old = std::move(found->second);
            handlers.erase(found);
            old->ReleaseForReplacement();
        }
        handlers.emplace(name, std::make_unique<THandler<TSource>>(name, *this, source));
    }

    void CaptureOne() {
        if (++m_captures == 1)
            NotifyEvent(this->GetCaptureEvent());
    }
    void ReleaseOne() {
        if (m_captures == 0)
            return;
        if (--m_captures == 0)
            NotifyEvent(this->GetReleaseEvent());
    }
    static void NotifyEvent(Core::IEventProvider &event) {
        if (auto *notify = dynamic_cast<Core::INotify *>(&event))
            notify->Notify();
    }

    static const Math::IConstant *BaseFunction(const Math::IConstant *constant) { return constant; }
    static Math::IFunction *BaseFunction(const Math::IFunction *function) {
        return const_cast<Math::IFunction *>(function);
    }
    static Math::IBinaryFunction *BaseFunction(const Math::IBinaryFunction *surface) {
        return const_cast<Math::IBinaryFunction *>(surface);
    }

    std::unique_ptr<ParametrizedFunction> m_function;
    THandlers<IConstCaptureParam> m_params;
    THandlers<IConstCaptureCurve> m_curves;
    THandlers<IConstCaptureSurface> m_surfaces;
    int m_captures = 0;
};

// The formula parameter, curve and surface.
using CParametrizedCaptureParam = TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                             TIConstCaptureObjectWrapper<double, IConstParamInfo>>;
using CParametrizedCaptureCurve =
    TParametrizedCaptureObject<Math::IFunction, CCaptureCurve,
                               TIConstCaptureObjectWrapper<const Math::IFunction &, IConstCurveInfo>>;
using CParametrizedCaptureSurface =
    TParametrizedCaptureObject<Math::IBinaryFunction, CCaptureSurface,
                               TIConstCaptureObjectWrapper<const Math::IBinaryFunction &, IConstSurfaceInfo>>;

} // namespace Wexel::DataModel::Objects
