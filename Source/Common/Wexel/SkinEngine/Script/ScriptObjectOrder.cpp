/*
 * Orders the elements of a script array by calling their type's opCmp, for a sort that works in
 * pieces. Less enters a context on the first comparison of a piece and stays in it for the
 * following ones; Stop, called between pieces, leaves it before asking the deadline. The first
 * outcome other than finished is kept: it makes Less answer false from then on, and the destructor
 * passes it to the calling script.
 */
#include "Wexel/SkinEngine/Script/ScriptObjectOrder.h"

#include <cstring>
#include <utility>

namespace Wexel::AngelScriptEngine {

namespace {

constexpr int kHandleBits = asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST;

// The rules by which the add-on takes a method as its type's opCmp: one parameter of the type, by
// reference in or by handle, const where the elements are handles to const, an int returned.
bool IsCompare(asIScriptFunction &method, int elementTypeId) {
    const bool mustBeConst = elementTypeId & asTYPEID_HANDLETOCONST;
    asDWORD flags = 0;
    if (std::strcmp(method.GetName(), "opCmp") != 0 || method.GetParamCount() != 1 ||
        (mustBeConst && !method.IsReadOnly()) || method.GetReturnTypeId(&flags) != asTYPEID_INT32 || flags != asTM_NONE)
        return false;
    int parameterTypeId = 0;
    method.GetParam(0, &parameterTypeId, &flags);
    // The handle bits are masked out, so that an object, a handle to it and a handle to const
    // count as the same type.
    if ((parameterTypeId & ~kHandleBits) != (elementTypeId & ~kHandleBits))
        return false;
    if (flags & asTM_INREF)
        return !(parameterTypeId & asTYPEID_OBJHANDLE) && (!mustBeConst || (flags & asTM_CONST));
    return (parameterTypeId & asTYPEID_OBJHANDLE) && (!mustBeConst || (parameterTypeId & asTYPEID_HANDLETOCONST));
}

asIScriptContext *CallerOn(asIScriptEngine &engine) {
    asIScriptContext *context = asGetActiveContext();
    // A context runs functions of its own engine only, so one that belongs to another engine
    // counts as no caller.
    return context && context->GetEngine() == &engine ? context : nullptr;
}

} // namespace

asIScriptFunction *CScriptObjectOrder::CompareOf(const CScriptArray &array) {
    const int elementTypeId = array.GetElementTypeId();
    asITypeInfo *type = array.GetArrayObjectType()->GetEngine()->GetTypeInfoById(elementTypeId);
    if (!type)
        return nullptr;
    asIScriptFunction *found = nullptr;
    for (asUINT i = 0; i < type->GetMethodCount(); ++i) {
        asIScriptFunction *method = type->GetMethodByIndex(i);
        if (!IsCompare(*method, elementTypeId))
            continue;
        if (found)
            return nullptr;
        found = method;
    }
    return found;
}

CScriptObjectOrder::CScriptObjectOrder(asIScriptEngine &engine, asIScriptFunction &compare, bool ascending)
    : m_engine(engine), m_compare(compare), m_ascending(ascending), m_caller(CallerOn(engine)) {}

CScriptObjectOrder::~CScriptObjectOrder() {
    // The pushed state must be popped first, so that the exception or abort below reaches the
    // calling script and not the nested call.
    Unnest();
    if (m_requested)
        m_engine.ReturnContext(m_requested);
    if (!m_caller || m_outcome == asEXECUTION_FINISHED)
        return;
    if (m_outcome == asEXECUTION_EXCEPTION)
        m_caller->SetException(m_exception.c_str());
    else
        m_caller->Abort();
}

bool CScriptObjectOrder::Nest() {
    if (m_caller && m_caller->PushState() >= 0) {
        m_context = m_caller;
        return true;
    }
    if (!m_requested)
        m_requested = m_engine.RequestContext();
    m_context = m_requested;
    if (!m_context)
        m_outcome = asERROR;
    return m_context != nullptr;
}

void CScriptObjectOrder::Unnest() {
    // Only the caller's context had its state pushed; a requested one is kept for the next piece
    // until the destructor returns it.
    if (m_context && m_context == m_caller)
        m_caller->PopState();
    m_context = nullptr;
}

bool CScriptObjectOrder::Less(void *first, void *second) {
    if (!m_ascending)
        std::swap(first, second);
    // Two nulls end here too, neither less than the other. Ascending, Less(null, b) is true;
    // descending, the swap makes it (b, null), which is false, so nulls come last.
    if (!second || m_outcome != asEXECUTION_FINISHED)
        return false;
    if (!first)
        return true;
    if (!m_context && !Nest())
        return false;
    ++m_comparisons;
    int outcome = m_context->Prepare(&m_compare);
    if (outcome >= 0) {
        m_context->SetObject(first);
        m_context->SetArgObject(0, second);
        outcome = m_context->Execute();
    }
    if (outcome == asEXECUTION_FINISHED)
        return static_cast<int>(m_context->GetReturnDWord()) < 0;
    m_outcome = outcome;
    if (outcome == asEXECUTION_EXCEPTION) {
        const char *what = m_context->GetExceptionString();
        // Copied while the nested call still holds the text, because its state is popped before
        // the destructor raises the exception again.
        m_exception = what ? what : "";
    }
    return false;
}

bool CScriptObjectOrder::Stop(std::size_t placed) {
    Unnest();
    if (m_outcome != asEXECUTION_FINISHED)
        return true;
    // The exchange charges each comparison once: 100 elements placed with 10 comparisons make 100
    // + 10 * 64 = 740 steps.
    return m_deadline.Passed(placed + std::exchange(m_comparisons, 0) * kStepsPerComparison);
}

} // namespace Wexel::AngelScriptEngine
