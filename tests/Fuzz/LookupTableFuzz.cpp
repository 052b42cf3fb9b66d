// Reads the stored form of a lookup table from a fuzzed XML document into each of the six table
// kinds (chosen by the options byte). A table read must answer lookups anywhere without leaving its
// storage, and write itself back into a document that reads back into an equal table.

#include "FuzzSupport.h"

#include "Wexel/Core/Containers/LookupTable.h"
#include "Wexel/Core/Serialization/LookupTableSerializer.h"

#include <limits>

using namespace FuzzSupport;
using namespace Wexel::Core;
using Wexel::Serialization::TLookupTableDeSerializer;
using Wexel::Serialization::TLookupTableSerializer;

namespace {

// Supplies the starting contents of the tables in Run, before a stored form is read into them.
template <class Table> typename Table::ValueType Fill(typename Table::ValueType x) {
    return x * x;
}

// Both tables must give the same answer at each point, two NaN results counting as equal. The
// points include infinities, NaN and the table's own limits, where an index worked out from the
// argument is most likely to leave the storage.
template <class Table> void CheckLookups(const Table &a, const Table &b) {
    typedef typename Table::ValueType T;
    const T inf = std::numeric_limits<T>::infinity();
    const T points[] = {-inf,
                        T(-1e30),
                        T(-1),
                        T(0),
                        T(0.25),
                        T(0.5),
                        T(1),
                        T(3),
                        T(1e30),
                        inf,
                        std::numeric_limits<T>::quiet_NaN(),
                        a.GetMin(),
                        a.GetMax()};
    for (const T x : points)
        Check(SameNumber(a.GetValue(x), b.GetValue(x)), "equal tables answer equally");
    // These are positions between nodes, not arguments. With 3 nodes they are -1, 0, 0.5, 1.5, 3
    // and infinity: 1.5 lies between the last two nodes, and 3 is already past the last index, 2.
    for (const T p : {T(-1), T(0), T(0.5), T(a.GetCount()) - T(1.5), T(a.GetCount()), inf})
        Check(SameNumber(a.GetValueAtPosition(p), b.GetValueAtPosition(p)), "equal tables answer equally");
}

template <class Table> void Run(const CXmlDataObject &in, int mode) {
    Table table(3, &Fill<Table>, typename Table::ValueType(0), typename Table::ValueType(1));
    TLookupTableDeSerializer<Table> reader(table);
    // Refusing the input is a normal outcome; the table is not used after it.
    if (!reader.DeSerializeFrom(in))
        return;
    Check(table.GetCount() >= 0, "a table read has a count");

    std::string text;
    const TLookupTableSerializer<Table> writer(table);
    auto reloaded = Rewrite(mode, text, [&](IWriteDataStream &out) { return writer.SerializeTo(out); });
    Check(reloaded != nullptr, "a table read writes itself");

    // Constructed with other arguments than the first table, so that anything the reader fails to
    // replace tends to show as a difference below.
    Table again(7, &Fill<Table>, typename Table::ValueType(-2), typename Table::ValueType(5));
    TLookupTableDeSerializer<Table> readerAgain(again);
    Check(readerAgain.DeSerializeFrom(*reloaded), "a written table reads back");
    // This has to come before the node loop, which indexes both tables by the first one's count.
    Check(again.GetCount() == table.GetCount(), "a table reads back with its count");
    Check(SameNumber(again.GetMin(), table.GetMin()) && SameNumber(again.GetMax(), table.GetMax()),
          "a table reads back with its range");
    for (int k = 0; k < table.GetCount(); ++k)
        Check(SameNumber(again.GetNodeValue(k), table.GetNodeValue(k)), "a table reads back with its nodes");
    CheckLookups(table, again);

    // A copy must answer like its source as well.
    const Table copy(table);
    CheckLookups(table, copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    const auto in = LoadInput(data, size, options);
    if (!in)
        return 0;
    // The shift drops the bit that selects differential reading, so the kind varies independently
    // of it. A byte of 43 gives mode 1 (43 % 3), no differential reading, and kind 5 (43 >> 3),
    // the double spline under default.
    switch ((options.bits >> 3) % 6) {
    case 0:
        Run<TLookupTable<float, TNearestInterpolator<float, float>>>(*in, options.mode);
        break;
    case 1:
        Run<TLookupTable<float, TLinearInterpolator<float, float>>>(*in, options.mode);
        break;
    case 2:
        Run<TLookupTable<float, TConstrainedSplineInterpolator<float, float>>>(*in, options.mode);
        break;
    case 3:
        Run<TLookupTable<double, TNearestInterpolator<double, double>>>(*in, options.mode);
        break;
    case 4:
        Run<TLookupTable<double, TLinearInterpolator<double, double>>>(*in, options.mode);
        break;
    default:
        Run<TLookupTable<double, TConstrainedSplineInterpolator<double, double>>>(*in, options.mode);
        break;
    }
    return 0;
}
