#pragma once

#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

// The one way to reach a skin object by identifier: the dynamic objects dictionary, reporting to a
// message log.
class IConstAppObjectsDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
public:
    // Gives the previous log.
    virtual Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) = 0;
    virtual Core::IMessageLog *GetMessageLog() const = 0;
};

class IAppObjectsDictionary : public virtual IConstAppObjectsDictionary,
                              public virtual Runtime::IDynamicObjectsDictionary {};

// The skin model's dictionary: a refused duplicate identifier is reported to the log as an error
// (the first object stays and the document goes on loading).
class CAppObjectsDictionary : public virtual IAppObjectsDictionary, public Runtime::CDynamicObjectsDictionary {
public:
    explicit CAppObjectsDictionary(Core::IMessageLog *log = nullptr) : m_log(log) {}

    bool Add(const char *id, Runtime::IDynamicObject *object, int ownership) override;
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;
    Core::IMessageLog *GetMessageLog() const override { return m_log; }

private:
    Core::IMessageLog *m_log;
};

} // namespace Wexel::AppEngine
