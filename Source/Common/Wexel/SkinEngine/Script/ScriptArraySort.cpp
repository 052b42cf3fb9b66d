#include "Wexel/SkinEngine/Script/ScriptArraySort.h"

#include "Wexel/SkinEngine/Script/ASRegistrationFilter.h"
#include "Wexel/SkinEngine/Script/ScriptDeadline.h"
#include "Wexel/SkinEngine/Script/ScriptHeldArrayRange.h"
#include "Wexel/SkinEngine/Script/ScriptObjectOrder.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>

namespace Wexel::AngelScriptEngine {

namespace {

constexpr const char *kSortAsc = "void sortAsc()";
constexpr const char *kSortAscRange = "void sortAsc(uint startAt, uint count)";
constexpr const char *kSortDesc = "void sortDesc()";
constexpr const char *kSortDescRange = "void sortDesc(uint startAt, uint count)";

// The elements sorted in one step before the merges, and placed by a merge between two questions.
constexpr std::size_t kBlock = 4096;

// Merges the neighbouring sorted runs [first, middle) and [middle, last) stably through the buffer,
// which holds the first run, asking stop between pieces of kBlock elements placed. Stopped, it
// puts the rest of the first run in the gap, so that every element is still there.
template <typename T, typename TLess, typename TStop>
bool MergeInPieces(T *first, T *middle, T *last, T *buffer, TLess &less, TStop &stop) {
    T *left = buffer;
    T *const leftEnd = std::copy(first, middle, buffer);
    T *right = middle;
    T *placed = first;
    bool stopped = false;
    while (!stopped && left != leftEnd && right != last) {
        T *const pieceEnd = placed + std::min<std::size_t>(kBlock, static_cast<std::size_t>(last - placed));
        while (placed != pieceEnd && left != leftEnd && right != last)
            *placed++ = less(*right, *left) ? *right++ : *left++;
        stopped = stop(kBlock);
    }
    std::copy(left, leftEnd, placed);
    return !stopped;
}

void RaiseException(const char *what) {
    if (asIScriptContext *context = asGetActiveContext())
        context->SetException(what);
}

// Sorts the elements stably, in blocks and then merges of neighbouring runs in pieces, asking stop
// after each block and piece with the elements placed; false when stopped. A script that has no
// memory for the merges' buffer gets the exception "Out of memory", its array sorted in blocks.
template <typename T, typename TLess, typename TStop>
bool SortStably(T *first, std::size_t count, TLess less, TStop stop) {
    for (std::size_t at = 0; at < count; at += kBlock) {
        std::stable_sort(first + at, first + std::min(count, at + kBlock), less);
        if (stop(kBlock))
            return false;
    }
    std::size_t longestRun = kBlock;
    while (longestRun * 2 < count)
        longestRun *= 2;
    if (longestRun >= count)
        return true;
    const std::unique_ptr<T[]> buffer(new (std::nothrow) T[longestRun]);
    if (!buffer) {
        RaiseException("Out of memory");
        return false;
    }
    for (std::size_t run = kBlock; run < count; run *= 2)
        for (std::size_t at = 0; at + run < count; at += 2 * run)
            if (!MergeInPieces(first + at, first + at + run, first + std::min(count, at + 2 * run), buffer.get(), less,
                               stop))
                return false;
    return true;
}

template <typename T> void SortNumbers(T *numbers, std::size_t count, bool ascending) {
    CScriptDeadline deadline;
    const auto stop = [&deadline](std::size_t placed) { return deadline.Passed(placed); };
    if (ascending)
        SortStably(numbers, count, std::less<T>(), stop);
    else
        SortStably(numbers, count, std::greater<T>(), stop);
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

// Sorts the objects or handles by their opCmp; false when the sort ended early, its exception or
// abort given to the calling script.
bool SortObjects(void **elements, std::size_t count, asIScriptEngine &engine, asIScriptFunction &compare,
                 bool ascending) {
    CScriptObjectOrder order(engine, compare, ascending);
    return SortStably(
        elements, count, [&order](void *first, void *second) { return order.Less(first, second); },
        [&order](std::size_t placed) { return order.Stop(placed); });
}

// Sorts the range of an array of objects or handles by their opCmp. An opCmp of script code sorts
// a held copy, which goes back only if the array still holds the same elements; if not, the array
// stays as the script made it, and a sort that ran to its end gives the script an exception.
void SortObjects(CScriptArray &array, asIScriptFunction &compare, asUINT start, asUINT count, bool ascending) {
    asIScriptEngine &engine = *array.GetArrayObjectType()->GetEngine();
    if (compare.GetFuncType() == asFUNC_SYSTEM) {
        SortObjects(static_cast<void **>(array.GetBuffer()) + start, count, engine, compare, ascending);
        return;
    }
    CHeldArrayRange held(array, start, count);
    if (!held.IsHeld())
        return RaiseException("Out of memory");
    const bool finished = SortObjects(held.Elements(), count, engine, compare, ascending);
    if (!held.WriteBack() && finished)
        RaiseException("Array changed while it was sorted");
}

// As the add-on's: an element type without one opCmp is the add-on's exception, fewer than two
// elements sort to nothing, a range outside the array is an exception.
void SortRange(asUINT start, asUINT count, bool ascending, CScriptArray &array) {
    const bool numbers = HoldsNumbers(array);
    asIScriptFunction *compare = numbers ? nullptr : CScriptObjectOrder::CompareOf(array);
    if (!numbers && !compare)
        return array.Sort(start, count, ascending);
    if (count < 2)
        return;
    if (start >= array.GetSize() || count > array.GetSize() - start) {
        if (asIScriptContext *context = asGetActiveContext())
            context->SetException("Index out of bounds");
        return;
    }
    if (compare)
        SortObjects(array, *compare, start, count, ascending);
    else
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
