#pragma once

#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::AppEngine {

// The byte length of a string object's current text, read on demand (the ".length" sub-object).
class CStringLength {
public:
    explicit CStringLength(const DataModel::Objects::IConstCaptureString *string) : m_string(string) {}

    // 0 for a null text.
    int GetLength() const;

private:
    const DataModel::Objects::IConstCaptureString *m_string;
};

} // namespace Wexel::AppEngine
