#pragma once

#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Wexel/SkinEngine/Script/ASScript.h"

namespace Wexel::AngelScriptEngine {

// The script type "bytecode": a compiled script shared by reference count, made by the script
// functions compile and compileEval with a count of one, which passes to the script.
class CASBytecode : public Core::RefCountItem<IASScript &, Core::OwnedPtr<IASScript>> {
public:
    explicit CASBytecode(IASScript *script) : RefCountItem(script) {}

protected:
    ~CASBytecode() override = default;
};

} // namespace Wexel::AngelScriptEngine
