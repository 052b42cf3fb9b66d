/*
 * Checks the templates that store polymorphic objects, named values and containers, mostly against
 * the exact XML text and partly through memory objects. A member is written with a null flag, its
 * class ID and a content child; reading uses the class ID to fill the current object or create
 * another one through the registered factories. Tables of small documents fix what happens with
 * damaged input, and how a differential read, where absent data means "unchanged", differs from a
 * full one. The shapes count their live instances, and the fixture checks that count after each
 * test, so ownership is tested along with the values.
 */
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/SerializableNamedTypedPointer.h"
#include "Wexel/Core/Serialization/SerializableNamedValue.h"
#include "Wexel/Core/Serialization/StdContainerSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include "Support/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>

namespace SerializationTemplatesTest {

using namespace Wexel::Serialization;
using namespace StreamTest;

namespace {

// Serves both as the head of the documents that are parsed and as the start of the text expected
// from saving.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The expected element name for the content of a CCircle. It must equal
// ContentChildName(CCircle::ClassID), so changing that class ID means changing this string too.
const char kCircleContent[] = "Y29udGVudHtBMUMwRjNFMi0wMDAxLTRkMDAtOTAwMC0wMDAwMDAwMDAwMDF9";

// A small polymorphic family registered with the object-factory registry.
class IShape : public virtual ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{A1C0F3E2-0000-4d00-9000-000000000000}";
    // Number of shapes now alive. Both constructors raise it and the destructor lowers it, so it
    // returns to 0 only when construction and destruction balance.
    static int alive;
    IShape() { ++alive; }
    // Written out so that copies are counted. An implicit copy constructor would skip the
    // increment, and destroying the copy would then push the count below zero.
    IShape(const IShape &) : ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable() { ++alive; }
    ~IShape() override { --alive; }
    virtual double Size() const = 0;
};
int IShape::alive = 0;

class CCircle : public IShape {
public:
    static constexpr const char *ClassID = "{A1C0F3E2-0001-4d00-9000-000000000001}";
    // The default of 1 is what the tables below call the untouched seed, so a radius other than 1
    // shows that content was read into it.
    double radius = 1;
    const char *GetTypeID() const override { return ClassID; }
    double Size() const override { return radius; }
    bool SerializeTo(IWriteDataStream &s) const override { return s.WriteDouble("radius", radius); }
    bool DeSerializeFrom(const IReadDataStream &s) override { return s.ReadDouble("radius", &radius); }
};

class CSquare : public IShape {
public:
    static constexpr const char *ClassID = "{A1C0F3E2-0002-4d00-9000-000000000002}";
    // The creation observer test relies on this default to tell a new square from one whose
    // content has been read.
    std::int32_t side = 1;
    const char *GetTypeID() const override { return ClassID; }
    double Size() const override { return side; }
    bool SerializeTo(IWriteDataStream &s) const override { return s.WriteInt("side", side); }
    bool DeSerializeFrom(const IReadDataStream &s) override { return s.ReadInt("side", &side); }
};

// A class that cannot be stored polymorphically.
class CAnonymous : public CCircle {
public:
    // Without a type ID the stored member gets neither a type nor content, so a full read cannot
    // rebuild it.
    const char *GetTypeID() const override { return nullptr; }
};

} // namespace

} // namespace SerializationTemplatesTest

// An explicit instantiation has to stand in a namespace that encloses the template, which is why
// the test namespace is closed above and reopened below. These two lines provide the factories
// that turn a stored class ID into a new shape.
template struct Wexel::Runtime::TStaticFactory<SerializationTemplatesTest::CCircle, SerializationTemplatesTest::IShape>;
template struct Wexel::Runtime::TStaticFactory<SerializationTemplatesTest::CSquare, SerializationTemplatesTest::IShape>;

namespace SerializationTemplatesTest {

namespace {

std::string SaveToText(const CXmlDataObject &xml) {
    char *text = nullptr;
    EXPECT_TRUE(xml.SaveToText(&text));
    return TakeText(text);
}

// The caller owns the returned document. A body that fails to parse is reported with its text, but
// the document is still returned, so the test goes on and its later checks run as well.
CXmlDataObject *Document(const std::string &body, bool differential = false) {
    auto *xml = new CXmlDataObject("R", 0);
    const std::string text = kDeclaration + body;
    EXPECT_TRUE(xml->LoadFromText(text.c_str(), text.size())) << body;
    xml->SetDifferential(differential);
    return xml;
}

// Reads the member stored under "m" with the target seeded by the caller.
bool ReadMember(const IReadDataStream &stream, IShape **target) {
    // The reader works through the caller's pointer: it may fill the object found there, or point
    // target at a new object or null. It does not delete the object it replaces, which matters
    // because the seeds in these tests live on the stack.
    TRuntimeDeSerializer<IShape> reader(target);
    return stream.ReadObject("m", reader);
}

class SerializationTemplates : public testing::Test {
protected:
    // Runs after the test body, when its local shapes are already destroyed. A positive count then
    // means a leak and a negative one a double delete.
    void TearDown() override { EXPECT_EQ(0, IShape::alive) << "shapes leaked or deleted twice"; }
};

TEST_F(SerializationTemplates, PolymorphicMemberIsStoredWithItsTypeAndEncodedContentName) {
    CCircle circle;
    circle.radius = 2.5;
    CXmlDataObject xml("R", 0);
    // The serializer only refers to the circle. The flag and the type become attributes of "m",
    // and the radius goes into a child element named after the encoded class ID.
    EXPECT_TRUE(xml.WriteObject("m", CTypeSerializer(&circle)));
    EXPECT_EQ(kDeclaration + "<R><m isNull=\"0\" type=\"" + CCircle::ClassID + "\"><" + kCircleContent +
                  " radius=\"2.5\"/></m></R>",
              SaveToText(xml));
    EXPECT_EQ(kCircleContent, ContentChildName(CCircle::ClassID));
}

TEST_F(SerializationTemplates, NullAndAnonymousMembersStoreOnlyIsNull) {
    CXmlDataObject xml("R", 0);
    CAnonymous anonymous;
    EXPECT_TRUE(xml.WriteObject("null", CTypeSerializer(nullptr)));
    EXPECT_TRUE(xml.WriteObject("anonymous", CTypeSerializer(&anonymous)));
    EXPECT_EQ(kDeclaration + "<R><null isNull=\"1\"/><anonymous isNull=\"0\"/></R>", SaveToText(xml));

    CCircle kept;
    IShape *target = &kept;
    TRuntimeDeSerializer<IShape> reader(&target);
    // A stored null is a successful read that clears the pointer. The object it pointed to is not
    // deleted; kept is still used below.
    EXPECT_TRUE(xml.ReadObject("null", reader));
    EXPECT_EQ(nullptr, target);

    target = &kept;
    // Here the flag says "not null" but no type follows. A full read cannot choose a class, so it
    // fails and leaves the pointer as it was.
    EXPECT_FALSE(xml.ReadObject("anonymous", reader));
    EXPECT_EQ(&kept, target);
}

TEST_F(SerializationTemplates, MembersReadBackThroughEveryStream) {
    CSquare square;
    square.side = 9;
    CXmlDataObject xml("R", 0);
    CMemDataObject mem;
    CXmlDataObject mode2("R", 2);
    IWriteDataStream *streams[] = {&xml, &mem, &mode2};
    for (IWriteDataStream *stream : streams) {
        ASSERT_TRUE(stream->WriteObject("m", CTypeSerializer(&square)));
        IShape *target = nullptr;
        // Casts sideways from the writing interface to the reading interface of the same object.
        // Being a reference cast, it would throw instead of giving null if the stream could not be
        // read.
        EXPECT_TRUE(ReadMember(dynamic_cast<IReadDataStream &>(*stream), &target));
        ASSERT_NE(nullptr, target);
        EXPECT_STREQ(CSquare::ClassID, target->GetTypeID());
        EXPECT_EQ(9, target->Size());
        delete target;
    }
}

TEST_F(SerializationTemplates, SameClassIsReadInPlaceAndAnotherClassReplaces) {
    CSquare stored;
    stored.side = 4;
    CXmlDataObject xml("R", 0);
    xml.WriteObject("m", CTypeSerializer(&stored));

    CSquare current;
    IShape *target = &current;
    // The stored class matches the current object, so the square is filled in place and the
    // pointer does not move.
    EXPECT_TRUE(ReadMember(xml, &target));
    EXPECT_EQ(&current, target);
    EXPECT_EQ(4, current.side);

    CCircle other;
    target = &other;
    EXPECT_TRUE(ReadMember(xml, &target));
    // Must stop the test on failure: if target still pointed at other, the delete below would hit
    // an object on the stack.
    ASSERT_NE(&other, target);
    EXPECT_EQ(4, target->Size());
    delete target;
}

// In a full read the null flag must be present and valid, otherwise the seed stays untouched. A
// plain "content" child is accepted, but the child with the encoded name wins, as in the row
// giving 5 and not 3. An unknown type clears even a seeded pointer, while unreadable content of
// the seed's own class leaves it in place. A differential read can do without flag and type if
// there is a seed to update, so a radius of 6 reaches the seed; without a seed it fails.
TEST_F(SerializationTemplates, StoredMembersOfTheDocumentForms) {
    const std::string circle = std::string("type=\"") + CCircle::ClassID + "\"";
    const struct {
        std::string body;
        bool differential;
        bool seeded; // the target starts as a circle of radius 1
        bool result;
        double size;       // of the target afterwards; -1 for null, 0 when it is still the seed
        double seedRadius; // afterwards: a failed read leaves the seed as it was
    } cases[] = {
        {"<R><m isNull=\"0\" " + circle + "><content radius=\"3\"/></m></R>", false, false, true, 3, 1},
        {"<R><m isNull=\"0\" " + circle + "><" + kCircleContent + " radius=\"5\"/><content radius=\"3\"/></m></R>",
         false, false, true, 5, 1},
        {"<R><m isNull=\"0\" " + circle + "/></R>", false, false, false, -1, 1},
        {"<R><m isNull=\"0\" " + circle + "><content radius=\"x\"/></m></R>", false, false, false, -1, 1},
        {"<R><m isNull=\"0\" type=\"{00000000-0000-0000-0000-000000000000}\"><content/></m></R>", false, true, false,
         -1, 1},
        {"<R><m isNull=\"0\" type=\"" + std::string(CCircle::ClassID).substr(0, 10) + "\"/></R>", false, false, false,
         -1, 1},
        {"<R><m " + circle + "><content radius=\"3\"/></m></R>", false, true, false, 0, 1},
        {"<R><m " + circle + "><content radius=\"3\"/></m></R>", true, true, true, 0, 3},
        {"<R><m isNull=\"maybe\" " + circle + "><content radius=\"3\"/></m></R>", false, true, false, 0, 1},
        {"<R><m isNull=\"0\"><content radius=\"6\"/></m></R>", false, true, false, 0, 1},
        {"<R><m isNull=\"0\"><content radius=\"6\"/></m></R>", true, true, true, 0, 6},
        {"<R><m isNull=\"0\"><content radius=\"6\"/></m></R>", true, false, false, -1, 1},
        {"<R><m><content radius=\"6\"/></m></R>", true, true, true, 0, 6},
        {"<R><m isNull=\"0\" " + circle + "><content radius=\"x\"/></m></R>", false, true, false, 0, 1},
        {"<R/>", false, true, false, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        std::unique_ptr<CXmlDataObject> xml(Document(c.body, c.differential));
        CCircle seed;
        IShape *target = c.seeded ? &seed : nullptr;
        EXPECT_EQ(c.result, ReadMember(*xml, &target));
        if (c.size < 0) {
            EXPECT_EQ(nullptr, target);
        } else if (c.size == 0) {
            EXPECT_EQ(&seed, target);
        } else {
            ASSERT_NE(nullptr, target);
            EXPECT_EQ(c.size, target->Size());
        }
        // Checked on the seed itself, since target may by now point to another object or to null.
        EXPECT_EQ(c.seedRadius, seed.radius);
        // Only an object created by the reader is deleted, because the seed is a local. Deleting
        // null does nothing.
        if (target != &seed)
            delete target;
    }
}

// The document gives neither flag nor type. The class comes from the seed, and the child bearing
// the encoded name of that class supplies the radius.
TEST_F(SerializationTemplates, SeededObjectIsUpdatedByAMatchingDifferentialContent) {
    std::unique_ptr<CXmlDataObject> xml(
        Document(std::string("<R><m><") + kCircleContent + " radius=\"7\"/></m></R>", true));
    CCircle seed;
    IShape *target = &seed;
    EXPECT_TRUE(ReadMember(*xml, &target));
    EXPECT_EQ(&seed, target);
    EXPECT_EQ(7, seed.radius);
}

TEST_F(SerializationTemplates, CreationObserverSeesNewObjectsBeforeTheirContent) {
    struct CObserver : ICreationObserver<IShape> {
        std::vector<double> sizes;
        // Records the size at the moment of the call. It gives 1, the default side, although the
        // stored side is 8, which proves that the observer runs before the content is read.
        void OnObjectCreated(IShape *object) override { sizes.push_back(object->Size()); }
    } observer;
    CSquare square;
    square.side = 8;
    CMemDataObject mem;
    mem.WriteObject("m", CTypeSerializer(&square));
    IShape *target = nullptr;
    TRuntimeDeSerializer<IShape> reader(&target, &observer);
    EXPECT_TRUE(mem.ReadObject("m", reader));
    // The braces make a vector with the single element 1, not a vector of a given length, so this
    // also checks that the observer was called exactly once.
    EXPECT_EQ(std::vector<double>{1}, observer.sizes);
    EXPECT_EQ(8, target->Size());
    delete target;

    // Without a target the reader keeps the pointer itself. A copy must hold a pointer of its own:
    // reading through the copy leaves the first reader at null.
    TRuntimeDeSerializer<IShape> own;
    TRuntimeDeSerializer<IShape> copy(own);
    EXPECT_TRUE(mem.ReadObject("m", copy));
    EXPECT_EQ(nullptr, own.GetValue());
    ASSERT_NE(nullptr, copy.GetValue());
    // The reader does not delete the object it holds, so whoever takes the value has to.
    delete copy.GetValue();
}

// A record of the containers below.
struct CItem : public ISerializable {
    CItem() = default;
    explicit CItem(int v) : value(v) {}
    // The default of -1 marks an item that was created but never filled, as in the list row ending
    // in -1.
    std::int32_t value = -1;
    bool SerializeTo(IWriteDataStream &s) const override { return s.WriteInt("v", value); }
    bool DeSerializeFrom(const IReadDataStream &s) override { return s.ReadInt("v", &value); }
};

using CItemVector = Wexel::Core::TDynamicVector<CItem>;
using CItemList = std::list<CItem>;

// Flattens the container to plain integers, so that vectors and lists can be compared with the
// same kind of expected value.
std::vector<int> Values(const CItemVector &vector) {
    std::vector<int> values;
    for (int i = 0; i < vector.GetCount(); ++i)
        values.push_back(vector[i].value);
    return values;
}

std::vector<int> Values(const CItemList &list) {
    std::vector<int> values;
    for (const CItem &item : list)
        values.push_back(item.value);
    return values;
}

// Builds numbered children starting at 0: Items({7, 8}) gives item0 with v="7" and item1 with
// v="8".
std::string Items(std::initializer_list<int> values) {
    std::string body;
    int i = 0;
    for (int v : values)
        body += "<item" + std::to_string(i++) + " v=\"" + std::to_string(v) + "\"/>";
    return body;
}

TEST_F(SerializationTemplates, VectorsAndListsStoreACountAndNumberedChildren) {
    CItemVector vector;
    CItemList list;
    // Twelve entries take the numbering past one digit, so item10 and item11 are covered too.
    for (int i = 0; i < 12; ++i) {
        vector.Add(CItem(i * 10));
        list.emplace_back(i * 10);
    }
    CXmlDataObject fromVector("R", 0);
    CXmlDataObject fromList("R", 0);
    EXPECT_TRUE(TVectorSerializer<CItemVector>(vector, "item").SerializeTo(fromVector));
    EXPECT_TRUE(TStdContainerSerializer<CItemList>(list, "item").SerializeTo(fromList));
    const std::string expected =
        kDeclaration + "<R itemCount=\"12\">" + Items({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}) + "</R>";
    // Vector and list must produce the same text, which makes the stored form independent of the
    // container.
    EXPECT_EQ(expected, SaveToText(fromVector));
    EXPECT_EQ(expected, SaveToText(fromList));

    CItemVector readVector;
    CItemList readList;
    EXPECT_TRUE(TDynamicVectorDeSerializer<CItemVector>(readVector, "item").DeSerializeFrom(fromVector));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_TRUE((TStdContainerDeSerializer<CItem, CItemList>(readList, "item").DeSerializeFrom(fromList)));
    EXPECT_EQ(Values(vector), Values(readVector));
    EXPECT_EQ(Values(list), Values(readList));
}

// A believable count sets the length: a count of 1 cuts the three entries down to 7 alone. Without
// a count a full read fails and changes nothing, while a differential one keeps the length and
// overlays what is there, giving 7, 2, 3. For the empty item4, a full read fails and keeps only
// the four good entries, whereas a differential read succeeds and keeps a fifth at its default of
// -1. An implausible count is refused in both modes before the list is touched.
TEST_F(SerializationTemplates, ListReadsFollowTheStoredCount) {
    const struct {
        std::string body;
        bool differential;
        bool result;
        std::vector<int> values; // the list starts as 1, 2, 3
    } cases[] = {
        {"<R itemCount=\"1\">" + Items({7}) + "</R>", false, true, {7}},
        {"<R itemCount=\"0\"/>", false, true, {}},
        {"<R itemCount=\"5\">" + Items({4, 5, 6, 7, 8}) + "</R>", false, true, {4, 5, 6, 7, 8}},
        {"<R>" + Items({7}) + "</R>", false, false, {1, 2, 3}},
        {"<R>" + Items({7}) + "</R>", true, true, {7, 2, 3}},
        {"<R itemCount=\"2\"><item1 v=\"9\"/></R>", true, true, {1, 9}},
        {"<R itemCount=\"2\"><item1 v=\"9\"/></R>", false, false, {1, 9}},
        {"<R itemCount=\"5\">" + Items({4, 5, 6, 7}) + "<item4/></R>", false, false, {4, 5, 6, 7}},
        {"<R itemCount=\"5\">" + Items({4, 5, 6, 7}) + "<item4/></R>", true, true, {4, 5, 6, 7, -1}},
        // A stored count beyond the items stored is damage, not an instruction to grow.
        {"<R itemCount=\"5\">" + Items({4, 5, 6, 7}) + "</R>", false, false, {1, 2, 3}},
        {"<R itemCount=\"5\">" + Items({4, 5, 6, 7}) + "</R>", true, false, {1, 2, 3}},
        {"<R itemCount=\"2147483647\">" + Items({4, 5, 6, 7}) + "</R>", false, false, {1, 2, 3}},
        // Nor is a last item stored alone far beyond the others.
        {"<R itemCount=\"1000\">" + Items({4, 5, 6, 7}) + "<item999 v=\"9\"/></R>", false, false, {1, 2, 3}},
        {"<R itemCount=\"1000\">" + Items({4, 5, 6, 7}) + "<item999 v=\"9\"/></R>", true, false, {1, 2, 3}},
        {"<R itemCount=\"-4\"/>", false, false, {1, 2, 3}},
        {"<R itemCount=\"two\"/>", false, false, {1, 2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        std::unique_ptr<CXmlDataObject> xml(Document(c.body, c.differential));
        CItemList list{CItem(1), CItem(2), CItem(3)};
        EXPECT_EQ(c.result, (TStdContainerDeSerializer<CItem, CItemList>(list, "item").DeSerializeFrom(*xml)));
        EXPECT_EQ(c.values, Values(list));
    }
}

// The dynamic reader resizes to the stored count and refuses one that is negative or not backed by
// items. The fixed reader ignores the count and fills the three existing elements: with a count of
// 4 it takes 4, 5, 6 and succeeds, but with only item0 stored a full read gives 7, 2, 3 and fails.
// Without a count, a differential dynamic read still updates the first element although it returns
// false, unlike the list reader.
TEST_F(SerializationTemplates, VectorReadsFollowTheStoredCount) {
    const struct {
        std::string body;
        bool differential;
        bool dynamicResult;
        std::vector<int> dynamicValues; // the vector starts as 1, 2, 3
        bool fixedResult;
        std::vector<int> fixedValues;
    } cases[] = {
        {"<R itemCount=\"1\">" + Items({7}) + "</R>", false, true, {7}, false, {7, 2, 3}},
        {"<R itemCount=\"4\">" + Items({4, 5, 6, 7}) + "</R>", false, true, {4, 5, 6, 7}, true, {4, 5, 6}},
        {"<R>" + Items({7}) + "</R>", false, false, {1, 2, 3}, false, {7, 2, 3}},
        {"<R>" + Items({7}) + "</R>", true, false, {7, 2, 3}, true, {7, 2, 3}},
        {"<R itemCount=\"-1\"/>", false, false, {1, 2, 3}, false, {1, 2, 3}},
        {"<R itemCount=\"2000000000\">" + Items({4, 5, 6, 7}) + "</R>", false, false, {1, 2, 3}, true, {4, 5, 6}},
        {"<R itemCount=\"1000\">" + Items({4, 5, 6, 7}) + "<item999 v=\"9\"/></R>",
         false,
         false,
         {1, 2, 3},
         true,
         {4, 5, 6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        std::unique_ptr<CXmlDataObject> xml(Document(c.body, c.differential));
        CItemVector dynamic;
        CItemVector fixed;
        // Both vectors start from the same values, so differences in the results come from the
        // readers alone.
        for (int v : {1, 2, 3}) {
            dynamic.Add(CItem(v));
            fixed.Add(CItem(v));
        }
        EXPECT_EQ(c.dynamicResult, TDynamicVectorDeSerializer<CItemVector>(dynamic, "item").DeSerializeFrom(*xml));
        EXPECT_EQ(c.dynamicValues, Values(dynamic));
        EXPECT_EQ(c.fixedResult, TVectorDeSerializer<CItemVector>(fixed, "item").DeSerializeFrom(*xml));
        EXPECT_EQ(c.fixedValues, Values(fixed));
    }
}

TEST_F(SerializationTemplates, VectorOfMembersReadsBackIntoRuntimeDeSerializers) {
    CCircle circle;
    circle.radius = 3;
    CSquare square;
    square.side = 5;
    Wexel::Core::TDynamicVector<CTypeSerializer> operands;
    operands.Add(CTypeSerializer(&circle));
    // The null in the middle must keep its place, so that the square is still found at index 2
    // when reading back.
    operands.Add(CTypeSerializer(nullptr));
    operands.Add(CTypeSerializer(&square));
    CXmlDataObject xml("R", 0);
    ASSERT_TRUE(xml.WriteObject("operands", TVectorSerializer<decltype(operands)>(operands, "item")));

    // The vector reader adds the elements itself, so these readers have no outside target and keep
    // the created shapes until they are fetched with GetValue.
    Wexel::Core::TDynamicVector<TRuntimeDeSerializer<IShape>> readers;
    TDynamicVectorDeSerializer<decltype(readers)> reader(readers, "item");
    ASSERT_TRUE(xml.ReadObject("operands", reader));
    ASSERT_EQ(3, readers.GetCount());
    ASSERT_NE(nullptr, readers[0].GetValue());
    EXPECT_EQ(3, readers[0].GetValue()->Size());
    EXPECT_EQ(nullptr, readers[1].GetValue());
    ASSERT_NE(nullptr, readers[2].GetValue());
    EXPECT_EQ(5, readers[2].GetValue()->Size());
    // The readers do not free their shapes. The null in the middle needs no special case, because
    // deleting null does nothing.
    for (int i = 0; i < readers.GetCount(); ++i)
        delete readers[i].GetValue();
}

TEST_F(SerializationTemplates, NamedValuesStoreNameAndValue) {
    CXmlDataObject xml("R", 0);
    xml.WriteObject("i", TSerializableNamedValue<std::int32_t>("count", 3));
    xml.WriteObject("d", TSerializableNamedValue<double>("gain", 0.5));
    // Text is stored under the same "value" attribute as the numbers, so the stored form does not
    // say which type it holds.
    xml.WriteObject("t", TSerializableNamedValue<char *>("label", "A"));
    EXPECT_EQ(kDeclaration + "<R><i name=\"count\" value=\"3\"/><d name=\"gain\" value=\"0.5\"/>"
                             "<t name=\"label\" value=\"A\"/></R>",
              SaveToText(xml));

    TSerializableNamedValue<std::int32_t> i;
    TSerializableNamedValue<double> d;
    TSerializableNamedValue<char *> t;
    EXPECT_TRUE(xml.ReadObject("i", i));
    EXPECT_TRUE(xml.ReadObject("d", d));
    EXPECT_TRUE(xml.ReadObject("t", t));
    EXPECT_STREQ("count", i.GetName());
    EXPECT_EQ(3, i.GetValue());
    EXPECT_EQ(0.5, d.GetValue());
    EXPECT_STREQ("label", t.GetName());
    EXPECT_STREQ("A", t.GetValue().GetCString());
}

// The name is taken over even when the value is missing, so a failed read can leave a changed
// object behind. A missing number fails in both modes, while a missing text is accepted in a
// differential read. The old values, 4 and "kept", survive either way.
TEST_F(SerializationTemplates, NamedValuesWithoutTheirValue) {
    for (bool differential : {false, true}) {
        SCOPED_TRACE(differential);
        std::unique_ptr<CXmlDataObject> xml(Document("<R><v name=\"renamed\"/></R>", differential));
        TSerializableNamedValue<std::int32_t> number("n", 4);
        TSerializableNamedValue<char *> text("t", "kept");
        EXPECT_FALSE(xml->ReadObject("v", number));
        EXPECT_EQ(differential, xml->ReadObject("v", text));
        EXPECT_STREQ("renamed", number.GetName());
        EXPECT_EQ(4, number.GetValue());
        EXPECT_STREQ("kept", text.GetValue().GetCString());
    }
}

TEST_F(SerializationTemplates, NamedTypedPointerOwnsWhatItReplaces) {
    CCircle circle;
    circle.radius = 6;
    CMemDataObject mem;
    // Destroying this temporary must not delete the circle, which is a local. The pointer deletes
    // an object only when a read replaces it.
    mem.WriteObject("circle", TSerializableNamedTypedPointer<IShape>("shape", &circle));
    mem.WriteObject("null", TSerializableNamedTypedPointer<IShape>("shape", nullptr));

    // The test never deletes this square itself. Reading a circle into the pointer has to do so,
    // otherwise the fixture would find a shape still alive.
    TSerializableNamedTypedPointer<IShape> pointer("old", new CSquare());
    EXPECT_TRUE(mem.ReadObject("circle", pointer));
    EXPECT_STREQ("shape", pointer.GetName());
    ASSERT_NE(nullptr, pointer.GetValue());
    EXPECT_EQ(6, pointer.GetValue()->Size());

    // A second read of the same class must fill the existing circle, so the address stays the
    // same.
    IShape *sameClass = pointer.GetValue();
    EXPECT_TRUE(mem.ReadObject("circle", pointer));
    EXPECT_EQ(sameClass, pointer.GetValue());

    // Reading null deletes the held circle, which is why no delete follows at the end.
    EXPECT_TRUE(mem.ReadObject("null", pointer));
    EXPECT_EQ(nullptr, pointer.GetValue());
}

// A full read without a value fails and drops the old object, while a differential one succeeds
// and keeps it. With an unusable type the differential read still returns true although the object
// is gone, so callers must check the pointer and not just the result.
TEST_F(SerializationTemplates, NamedTypedPointerWithoutReadableValue) {
    const struct {
        std::string body;
        bool differential;
        bool result;
        bool keepsObject;
    } cases[] = {
        {"<R><p name=\"x\"/></R>", false, false, false},
        {"<R><p name=\"x\"/></R>", true, true, true},
        {"<R><p name=\"x\"><value isNull=\"0\" type=\"{0}\"/></p></R>", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        std::unique_ptr<CXmlDataObject> xml(Document(c.body, c.differential));
        TSerializableNamedTypedPointer<IShape> pointer("p", new CCircle());
        EXPECT_EQ(c.result, xml->ReadObject("p", pointer));
        EXPECT_EQ(c.keepsObject, pointer.GetValue() != nullptr);
        // The wrapper does not delete its object on destruction, so whatever survived the read is
        // released here. That may be null.
        delete pointer.GetValue();
    }
}

TEST_F(SerializationTemplates, ListsOfNamedTypedPointersRoundTrip) {
    using CList = std::list<TSerializableNamedTypedPointer<IShape>>;
    CCircle circle;
    circle.radius = 2;
    CSquare square;
    square.side = 3;
    // The initializer list is copied into the list, but only the pointers are duplicated. The
    // shapes stay locals and must not be deleted through these entries.
    CList list{{"a", &circle}, {"b", &square}, {"c", nullptr}};
    CXmlDataObject xml("R", 0);
    ASSERT_TRUE(xml.WriteObject("list", TStdContainerSerializer<CList>(list, "p")));

    CList read;
    TStdContainerDeSerializer<TSerializableNamedTypedPointer<IShape>, CList> reader(read, "p");
    ASSERT_TRUE(xml.ReadObject("list", reader));
    ASSERT_EQ(3u, read.size());
    std::string summary;
    for (auto &entry : read) {
        summary += std::string(entry.GetName()) + "=" +
                   (entry.GetValue() ? std::to_string(static_cast<int>(entry.GetValue()->Size())) : "null") + " ";
        // Unlike the entries that were written, those read back point to newly created shapes,
        // which have to be released one by one.
        delete entry.GetValue();
    }
    // A single string checks order, names, sizes and the null entry together. The sizes are cut to
    // integers to keep the text short.
    EXPECT_EQ("a=2 b=3 c=null ", summary);
}

} // namespace

} // namespace SerializationTemplatesTest
