#pragma once
// Writes down what a parameter's listeners hear: "capture", each new value, "release", in order.
// Widget tests compare it with the one gesture a drag, a notch or a key press must make.

#include "Wexel/DataModel/CaptureObject.h"

#include "Support/LambdaCommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace WexelTest {

class CGestureLog {
public:
    explicit CGestureLog(Wexel::DataModel::Objects::IConstCaptureParam &param)
        : m_param(param), m_capture([this] { m_entries.push_back("capture"); }),
          m_value([this] { m_entries.push_back(Format(m_param.GetValue())); }),
          m_release([this] { m_entries.push_back("release"); }) {
        m_param.GetCaptureEvent().AddListener(m_capture);
        m_param.GetValueChangedEventProvider().AddListener(m_value);
        m_param.GetReleaseEvent().AddListener(m_release);
    }
    CGestureLog(const CGestureLog &) = delete;
    CGestureLog &operator=(const CGestureLog &) = delete;
    ~CGestureLog() {
        m_param.GetCaptureEvent().RemoveListener(m_capture);
        m_param.GetValueChangedEventProvider().RemoveListener(m_value);
        m_param.GetReleaseEvent().RemoveListener(m_release);
    }

    // What was heard since the log was made or last taken.
    std::vector<std::string> Take() { return std::move(m_entries); }

    // A value as the log writes it: up to six significant digits.
    static std::string Format(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value);
        return text;
    }

private:
    Wexel::DataModel::Objects::IConstCaptureParam &m_param;
    CLambdaCommand m_capture, m_value, m_release;
    std::vector<std::string> m_entries;
};

} // namespace WexelTest
