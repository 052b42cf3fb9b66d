/*
 * Logs the two state calls under the name the base class uses for a controller, leaving the stream
 * and the parameter values untouched; everything else is CTestPlugin's.
 */
#include "Fixtures/VST3TestModule/StatelessController.h"

#include "Fixtures/VST3TestModule/CallLog.h"

namespace VST3TestModule {

using namespace Steinberg;

CStatelessController::CStatelessController(const CPluginDescription &description)
    : CTestPlugin(ERole::Controller, description) {}

tresult PLUGIN_API CStatelessController::setState(IBStream *) {
    LogCall("controller.setState");
    return kNotImplemented;
}

tresult PLUGIN_API CStatelessController::getState(IBStream *) {
    LogCall("controller.getState");
    return kNotImplemented;
}

} // namespace VST3TestModule
