#pragma once

#include <string>

namespace Wexel::Audio::PluginHost {

// Whether the exception being handled is of a type of the host's own code, such as its
// std::bad_alloc: then the host failed, not the plug-in, whose types (its std::exception too) come
// with its own module. Only inside a handler.
bool IsHostException() noexcept;
// The plug-in's exception being handled, for a message: its type and, for a std::exception, its
// text, as in std::runtime_error ("the text"); an exception of another compiler's runtime, whose
// type is not known, is "an exception of an unknown type". Only inside a handler.
std::string DescribePluginException();

// Runs a call into a hosted plug-in and stops any C++ exception it lets out; false when one came,
// described in caught when given (DescribePluginException). An exception of the host's own code
// that passes through the call (IsHostException) is the host's failure: it goes on to the caller.
// The exception is done with (its destructor, which is the plug-in's code, has run) before this
// returns, so the plug-in's module may be freed afterwards, never while the call is unwinding.
// Exceptions the C++ runtime does not know (an access violation, an exception of a plug-in built
// with another compiler's runtime) are structured exceptions, which this does not stop.
template <class Call> bool GuardPluginCall(Call &&call, std::string *caught = nullptr) {
    try {
        call();
        return true;
    } catch (...) {
        if (IsHostException())
            throw;
        if (caught)
            *caught = DescribePluginException();
        return false;
    }
}

} // namespace Wexel::Audio::PluginHost
