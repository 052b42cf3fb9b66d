#pragma once

namespace Wexel::Audio::PluginHost {

// Runs a call into a hosted plug-in and stops any C++ exception it lets out; false when one came.
// The exception is done with (its destructor, which is the plug-in's code, has run) before this
// returns, so the plug-in's module may be freed afterwards, never while the call is unwinding.
// Exceptions the C++ runtime does not know (an access violation, an exception of a plug-in built
// with another compiler's runtime) are structured exceptions, which this does not stop.
template <class Call> bool GuardPluginCall(Call &&call) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Wexel::Audio::PluginHost
