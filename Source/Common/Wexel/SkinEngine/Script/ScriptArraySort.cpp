#include "Wexel/SkinEngine/Script/ScriptArraySort.h"

#include "Wexel/SkinEngine/Script/ASRegistrationFilter.h"
#include "Wexel/SkinEngine/Script/ScriptDeadline.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Wexel::AngelScriptEngine {

namespace {

constexpr const char *kSortAsc = "void sortAsc()";
constexpr const char *kSortAscRange = "void sortAsc(uint startAt, uint count)";
constexpr const char *kSortDesc = "void sortDesc()";
constexpr const char *kSortDescRange = "void sortDesc(uint startAt, uint count)";

// The elements sorted in one step before the merges.
constexpr std::size_t kBlock = 4096;

// Sorts the elements stably, in blocks and then merges of neighbouring runs, counting each
// element moved as a step of work.
template <typename T, typename TLess> void SortStably(T *first, std::size_t count, TLess less) {
    CScriptDeadline deadline;
    for (std::size_t at = 0; at < count; at += kBlock) {
        std::stable_sort(first + at, first + std::min(count, at + kBlock), less);
        if (deadline.Passed(kBlock))
            return;
    }
    for (std::size_t run = kBlock; run < count; run *= 2)
        for (std::size_t at = 0; at + run < count; at += 2 * run) {
            const std::size_t end = std::min(count, at + 2 * run);
            std::inplace_merge(first + at, first + at + run, first + end, less);
            if (deadline.Passed(end - at))
                return;
        }
}

template <typename T> void SortNumbers(T *numbers, std::size_t count, bool ascending) {
    if (ascending)
        SortStably(numbers, count, std::less<T>());
    else
        SortStably(numbers, count, std::greater<T>());
}

bool HoldsNumbers(const CScriptArray &array) {
    return !(array.GetElementTypeId() & (asTYPEID_MASK_OBJECT | asTYPEID_OBJHANDLE));
}

// Sorts the range of an array of numbers (or booleans, or enumerations, which are ints).
void SortNumbers(CScriptArray &array, asUINT start, asUINT count, bool ascending) {
    void *buffer = array.GetBuffer();
    const auto sort = [&](auto *type) {
        using T = std::remove_pointer_t<decltype(type)>;
        SortNumbers<T>(static_cast<T *>(buffer) + start, count, ascending);
    };
    switch (array.GetElementTypeId()) {
    case asTYPEID_BOOL:
        return sort(static_cast<bool *>(nullptr));
    case asTYPEID_INT8:
        return sort(static_cast<std::int8_t *>(nullptr));
    case asTYPEID_INT16:
        return sort(static_cast<std::int16_t *>(nullptr));
    case asTYPEID_INT64:
        return sort(static_cast<std::int64_t *>(nullptr));
    case asTYPEID_UINT8:
        return sort(static_cast<std::uint8_t *>(nullptr));
    case asTYPEID_UINT16:
        return sort(static_cast<std::uint16_t *>(nullptr));
    case asTYPEID_UINT32:
        return sort(static_cast<std::uint32_t *>(nullptr));
    case asTYPEID_UINT64:
        return sort(static_cast<std::uint64_t *>(nullptr));
    case asTYPEID_FLOAT:
        return sort(static_cast<float *>(nullptr));
    case asTYPEID_DOUBLE:
        return sort(static_cast<double *>(nullptr));
    default:
        return sort(static_cast<std::int32_t *>(nullptr));
    }
}

// As the add-on's: fewer than two elements sort to nothing, a range outside the array is an
// exception. Arrays of objects and handles are the add-on's.
void SortRange(asUINT start, asUINT count, bool ascending, CScriptArray &array) {
    if (!HoldsNumbers(array))
        return array.Sort(start, count, ascending);
    if (count < 2)
        return;
    if (start >= array.GetSize() || count > array.GetSize() - start) {
        if (asIScriptContext *context = asGetActiveContext())
            context->SetException("Index out of bounds");
        return;
    }
    SortNumbers(array, start, count, ascending);
}

void SortAscending(CScriptArray &array) {
    SortRange(0, array.GetSize(), true, array);
}

void SortDescending(CScriptArray &array) {
    SortRange(0, array.GetSize(), false, array);
}

void SortAscendingRange(asUINT start, asUINT count, CScriptArray &array) {
    SortRange(start, count, true, array);
}

void SortDescendingRange(asUINT start, asUINT count, CScriptArray &array) {
    SortRange(start, count, false, array);
}

void RegisterArrayAsDefault(asIScriptEngine *engine) {
    RegisterScriptArray(engine, true);
}

} // namespace

void RegisterScriptArraySorted(asIScriptEngine &engine) {
    RegisterLeavingOut(
        engine,
        {{"array<T>", kSortAsc}, {"array<T>", kSortAscRange}, {"array<T>", kSortDesc}, {"array<T>", kSortDescRange}},
        RegisterArrayAsDefault);
    engine.RegisterObjectMethod("array<T>", kSortAsc, asFUNCTION(SortAscending), asCALL_CDECL_OBJLAST);
    engine.RegisterObjectMethod("array<T>", kSortAscRange, asFUNCTION(SortAscendingRange), asCALL_CDECL_OBJLAST);
    engine.RegisterObjectMethod("array<T>", kSortDesc, asFUNCTION(SortDescending), asCALL_CDECL_OBJLAST);
    engine.RegisterObjectMethod("array<T>", kSortDescRange, asFUNCTION(SortDescendingRange), asCALL_CDECL_OBJLAST);
}

} // namespace Wexel::AngelScriptEngine
