// Reads the self-describing form of a memory data object from a fuzzed XML document. What it
// accepts must survive a copy, its own form written into another memory data object or into an
// XML document and read back, and a replay of its values into another memory data object.

#include "FuzzSupport.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

using namespace FuzzSupport;
using Wexel::Serialization::CMemDataObject;

namespace {

std::string Field(const std::string &text) {
    return std::to_string(text.size()) + ":" + text;
}

// The stored form of a memory data object in an order of its own: entries sorted by name, each with
// its kind and bytes or its nested object, whatever order the object keeps its entries in.
std::string Canonical(const CRecorder &form) {
    const CRecorder::CEntry *count = form.Find("ItemsCount");
    Check(count && count->bytes.size() == sizeof(std::int64_t), "the stored form holds its count");
    std::int64_t n = 0;
    std::memcpy(&n, count->bytes.data(), sizeof n);
    std::map<std::string, std::string> items;
    for (std::int64_t i = 0; i < n; ++i) {
        const CRecorder::CEntry *name = form.Find("ItemName" + std::to_string(i));
        const CRecorder::CEntry *item = form.Find("Item" + std::to_string(i));
        Check(name && item && item->object, "the stored form holds each item");
        const CRecorder::CEntry *type = item->object->Find("type");
        const CRecorder::CEntry *value = item->object->Find("value");
        Check(type && value, "an item holds its type and value");
        items[name->bytes] =
            Field(type->bytes) + (value->object ? "O" + Field(Canonical(*value->object)) : "B" + Field(value->bytes));
    }
    std::string text;
    for (const auto &item : items)
        text += Field(item.first) + item.second;
    return text;
}

std::string Canonical(const CMemDataObject &object) {
    CRecorder form;
    Check(object.SerializeTo(form), "an object read writes its stored form");
    return Canonical(form);
}

void CheckSame(const CMemDataObject &a, const CMemDataObject &b, const char *what) {
    Check(a.GetCount() == b.GetCount() && Canonical(a) == Canonical(b), what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    CMemDataObject object;
    if (!ReadInput(data, size, object, options))
        return 0;

    const CMemDataObject copy(object);
    CheckSame(object, copy, "a copy holds the same values");
    CMemDataObject assigned;
    assigned.WriteInt("stale", 1);
    assigned = object;
    CheckSame(object, assigned, "an assigned object holds the same values");

    CMemDataObject form;
    Check(object.SerializeTo(form), "the stored form is written into a memory data object");
    CMemDataObject fromForm;
    Check(fromForm.DeSerializeFrom(form), "the stored form reads back from a memory data object");
    CheckSame(object, fromForm, "the stored form in memory reads back equal");

    std::string text;
    auto reloaded = Rewrite(options.mode, text, [&](IWriteDataStream &out) { return object.SerializeTo(out); });
    Check(reloaded != nullptr, "the stored form is written into a document");
    CMemDataObject fromDocument;
    Check(fromDocument.DeSerializeFrom(*reloaded), "the stored form reads back from a document");
    CheckSame(object, fromDocument, "the stored form in a document reads back equal");

    // Null texts and values of no kind do not replay; whatever replays must replay unchanged.
    CRecorder values;
    if (object.CopyTo(values)) {
        CMemDataObject replayed;
        Check(object.CopyTo(replayed), "values that replay replay into a memory data object");
        CRecorder again;
        Check(replayed.CopyTo(again) && values.Equals(again), "replayed values are equal");
    }
    return 0;
}
