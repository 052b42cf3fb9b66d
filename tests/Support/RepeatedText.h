#pragma once
// A text written count times over, for inputs that must be long or deeply nested.

#include <string>

inline std::string Repeated(const std::string &text, int count) {
    std::string all;
    all.reserve(text.size() * static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}
