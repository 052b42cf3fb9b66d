// Reads a polymorphic function member from a fuzzed XML document: with an even options byte a
// function of one variable, with an odd one a function of two, recreated through the object-factory
// registry from the class identifier stored. A function read must compute anywhere, clone into an
// equal function, and write itself into a document that reads back into a function computing the
// same values and writing the same document.

#include "FuzzSupport.h"

#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

#include <limits>

using namespace FuzzSupport;
using Wexel::Math::IBinaryFunction;
using Wexel::Math::IFunction;
using Wexel::Serialization::CTypeSerializer;
using Wexel::Serialization::TRuntimeDeSerializer;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kPoints[] = {-kInf, -1e300, -3, -1, -0.5,  -1e-3, 0,
                          0.25,  0.5,    1,  2,  1e300, kInf,  std::numeric_limits<double>::quiet_NaN()};

void CheckSameValues(const IFunction &a, const IFunction &b, const char *what) {
    for (const double x : kPoints)
        Check(SameNumber(a.Compute(x), b.Compute(x)), what);
}

void CheckSameValues(const IBinaryFunction &a, const IBinaryFunction &b, const char *what) {
    for (const double x : kPoints)
        for (const double y : {-2.0, 0.0, 0.5, 1.0, 1e10})
            Check(SameNumber(a.Compute(x, y), b.Compute(x, y)), what);
}

template <class I> std::unique_ptr<I> Read(const IReadDataStream &stream) {
    I *created = nullptr;
    TRuntimeDeSerializer<I> reader(&created);
    const bool read = reader.DeSerializeFrom(stream);
    std::unique_ptr<I> owned(created);
    return read ? std::move(owned) : nullptr;
}

template <class I> void Run(const CXmlDataObject &in, int mode) {
    const std::unique_ptr<I> function = Read<I>(in);
    if (!function)
        return;
    const std::unique_ptr<I> clone(function->Clone());
    Check(clone != nullptr, "a function read clones");
    CheckSameValues(*function, *clone, "a clone computes as its original");

    std::string text;
    const CTypeSerializer writer(function.get());
    auto reloaded = Rewrite(mode, text, [&](IWriteDataStream &out) { return writer.SerializeTo(out); });
    Check(reloaded != nullptr, "a function read writes itself");
    const std::unique_ptr<I> again = Read<I>(*reloaded);
    Check(again != nullptr, "a written function reads back");
    CheckSameValues(*function, *again, "a function read back computes as the one written");

    std::string textAgain;
    const CTypeSerializer writerAgain(again.get());
    Check(Rewrite(mode, textAgain, [&](IWriteDataStream &out) { return writerAgain.SerializeTo(out); }) != nullptr,
          "a function read back writes itself");
    Check(text == textAgain, "a function read back writes the same document");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    const auto in = LoadInput(data, size, options);
    if (!in)
        return 0;
    in->SetDifferential(false);
    if ((options.bits & 8) == 0)
        Run<IFunction>(*in, options.mode);
    else
        Run<IBinaryFunction>(*in, options.mode);
    return 0;
}
