// Reads a data buffer from a fuzzed stored form: with an even options byte the rest of the input is
// an XML document, with an odd one it is the binary form itself (a kind byte, then the value's
// bytes). A buffer read must store and replay itself equal through a memory data object and
// through an XML document.

#include "FuzzSupport.h"

#include "Wexel/Core/Serialization/DataObjects/DataBuffer.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

using namespace FuzzSupport;
using Wexel::Serialization::CDataBuffer;
using Wexel::Serialization::CMemDataObject;

namespace {

// A buffer's value as it replays itself under the name "v".
class CReplay : public ISerialize {
public:
    explicit CReplay(const CDataBuffer &buffer) : m_buffer(buffer) {}
    bool SerializeTo(IWriteDataStream &stream) const override { return m_buffer.WriteTo(stream, "v"); }

private:
    const CDataBuffer &m_buffer;
};

void CheckSame(const CDataBuffer &a, const CDataBuffer &b, const char *what) {
    Check(a.GetKind() == b.GetKind() && a.GetSize() == b.GetSize(), what);
    Check(SameContent(a, b), what);
    Check(SameContent(CReplay(a), CReplay(b)), what);
}

bool ReadBuffer(const std::uint8_t *data, std::size_t size, const COptions &options, CDataBuffer &buffer) {
    if ((options.bits & 1) == 0) {
        auto in = Load(reinterpret_cast<const char *>(data), size, options);
        return in && buffer.DeSerializeFrom(*in);
    }
    if (size == 0)
        return false;
    CMemDataObject form;
    form.WriteInt("type", static_cast<std::int8_t>(data[0]));
    form.WriteBinary("value", data + 1, size - 1);
    return buffer.DeSerializeFrom(form);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const COptions options = TakeOptions(data, size);
    CDataBuffer buffer;
    if (!ReadBuffer(data, size, options, buffer))
        return 0;

    CMemDataObject form;
    Check(buffer.SerializeTo(form), "the stored form is written into a memory data object");
    CDataBuffer fromForm;
    Check(fromForm.DeSerializeFrom(form), "the stored form reads back from a memory data object");
    CheckSame(buffer, fromForm, "the stored form in memory reads back equal");

    std::string text;
    auto reloaded = Rewrite(options.mode, text, [&](IWriteDataStream &out) { return buffer.SerializeTo(out); });
    Check(reloaded != nullptr, "the stored form is written into a document");
    CDataBuffer fromDocument;
    Check(fromDocument.DeSerializeFrom(*reloaded), "the stored form reads back from a document");
    CheckSame(buffer, fromDocument, "the stored form in a document reads back equal");

    CMemDataObject holder;
    if (buffer.WriteTo(holder, "v")) {
        CRecorder direct, replayed;
        Check(buffer.WriteTo(direct, "v"), "a value that replays once replays again");
        Check(holder.CopyTo(replayed), "a replayed value replays from its holder");
        Check(direct.Equals(replayed), "a replayed value stays equal");
    }
    return 0;
}
