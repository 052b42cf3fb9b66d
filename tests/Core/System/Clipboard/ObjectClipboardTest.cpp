/*
 * Checks how objects travel over the system clipboard: serialized to XML and stored under a format
 * name built from a data type and a name. Copy stores content alone, which can only fill an object
 * the caller already has. CopyTyped also stores the class ID, from which PasteNew creates an
 * object that can then be handed to Paste. CanPaste goes by the format, whereas CanPasteAs also
 * depends on the stored class being registered for the interface asked for.
 */
#include "Wexel/Core/System/Clipboard/ObjectClipboard.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"

#include "ClipboardTestSupport.h"

#include <cstring>
#include <memory>
#include <string>

namespace ObjectClipboardTest {

using namespace Wexel::Serialization;
using Wexel::Core::CString;
using Wexel::System::CClipboard;
using Wexel::System::IClipboard;

namespace {

// The interface that new objects are requested through; its ID is what PasteNew and CanPasteAs are
// given.
class IClipShape : public virtual ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{3F1E8C20-5B7A-4C19-9D2E-6A0B1C2D3E4F}";
};

// No class is registered for this interface here, so requests for it must be refused although its
// ID has the usual form.
class IUnrelated {
public:
    static constexpr const char *InterfaceID = "{3F1E8C20-5B7A-4C19-9D2E-6A0B1C2D3E50}";
    virtual ~IUnrelated() = default;
};

// A point that stores its coordinates, registered as IClipShape.
class CClipPoint : public IClipShape {
public:
    static constexpr const char *ClassID = "{3F1E8C20-5B7A-4C19-9D2E-6A0B1C2D3E51}";

    CClipPoint(int x = 0, int y = 0) : x(x), y(y) {}
    // This ID ends up in the DataType attribute of a typed copy, and in the format name when the
    // caller gives none.
    const char *GetTypeID() const override { return ClassID; }
    // The order of the writes matters: the tests compare the stored XML literally, with x before
    // y.
    bool SerializeTo(IWriteDataStream &stream) const override {
        return stream.WriteInt("x", x) && stream.WriteInt("y", y);
    }
    bool DeSerializeFrom(const IReadDataStream &stream) override {
        return stream.ReadInt("x", &x) && stream.ReadInt("y", &y);
    }

    int x, y;
};

// Fails before writing anything, to show that Copy passes the failure on and stores nothing.
class CFailingWriter : public ISerialize {
public:
    bool SerializeTo(IWriteDataStream &) const override { return false; }
};

const char kParamsMap[] = "PluginParamsMap";

// Reads past the object layer to show the raw text. It stops at the first zero byte, so the text
// must have been stored with its terminator.
std::string StoredText(const char *format) {
    std::unique_ptr<Wexel::Core::IConstBuffer> data(CClipboard::GetInstance()->GetData(format));
    return data != nullptr ? std::string(static_cast<const char *>(data->GetData())) : "<none>";
}

// Lets a test plant content of its own under exactly the name that Paste will look for.
std::string FormatName(const char *name, const char *dataType) {
    CString format;
    GetFormatName(name, dataType, format);
    return format.GetCString();
}

class ObjectClipboardTest : public ClipboardTest {
protected:
    // The base class comes first because it checks that the session mutex is held; only then may
    // the shared clipboard be cleared. Starting empty lets a test take any object format it finds
    // for its own.
    void SetUp() override {
        ClipboardTest::SetUp();
        ASSERT_TRUE(m_clipboard.Clear());
    }

    // Wraps the same instance that StoredText and the direct SetData calls use, so both sides see
    // the same content.
    CObjectClipboard m_clipboard{CClipboard::GetInstance()};
};

} // namespace

} // namespace ObjectClipboardTest

// Instantiates the factory explicitly, which registers CClipPoint for IClipShape; without it
// PasteNew would find no class to create. It stands outside the test namespace because an explicit
// instantiation must be in a namespace that encloses its template.
template struct Wexel::Runtime::TStaticFactory<ObjectClipboardTest::CClipPoint, ObjectClipboardTest::IClipShape>;

namespace ObjectClipboardTest {

TEST(ObjectClipboardFormat, NameIsPrefixDataTypeSeparatorAndName) {
    EXPECT_EQ("_VorlinsAudio_-[PluginParamsMap]-", FormatName(nullptr, kParamsMap));
    EXPECT_EQ("_VorlinsAudio_-[Preset]-Init", FormatName("Init", "Preset"));
    // A null part leaves its place empty, but the brackets and separators stay, so the name can
    // still be taken apart.
    EXPECT_EQ("_VorlinsAudio_-[]-Init", FormatName("Init", nullptr));
    EXPECT_EQ("_VorlinsAudio_-[]-", FormatName(nullptr, nullptr));
}

TEST_F(ObjectClipboardTest, CopiedObjectIsPastedBackThroughTheSystemClipboard) {
    ASSERT_TRUE(m_clipboard.Copy(CClipPoint(3, -4), nullptr, kParamsMap));

    const std::string format = "_VorlinsAudio_-[PluginParamsMap]-";
    EXPECT_TRUE(CClipboard::GetInstance()->IsFormatAvailable(format.c_str()));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ClipboardData><Data x=\"3\" y=\"-4\"/></ClipboardData>",
              StoredText(format.c_str()));

    EXPECT_TRUE(m_clipboard.CanPaste(nullptr, kParamsMap));
    // A null data type accepts whatever type is stored, and an empty name counts as no name.
    EXPECT_TRUE(m_clipboard.CanPaste(nullptr, nullptr));
    EXPECT_TRUE(m_clipboard.CanPaste("", kParamsMap));
    EXPECT_FALSE(m_clipboard.CanPaste(nullptr, "Preset"));
    // The data type must match as a whole: "PluginParams" is only the beginning of the stored
    // "PluginParamsMap".
    EXPECT_FALSE(m_clipboard.CanPaste(nullptr, "PluginParams"));
    EXPECT_FALSE(m_clipboard.CanPaste("Other", kParamsMap));

    CClipPoint pasted;
    ASSERT_TRUE(m_clipboard.Paste(pasted, nullptr, kParamsMap));
    EXPECT_EQ(3, pasted.x);
    EXPECT_EQ(-4, pasted.y);
    EXPECT_FALSE(m_clipboard.Paste(pasted, nullptr, "Preset"));

    // Untyped content names no class to create.
    EXPECT_EQ(nullptr, m_clipboard.PasteNew(IClipShape::InterfaceID, nullptr));
    EXPECT_FALSE(m_clipboard.CanPasteAs(IClipShape::InterfaceID, nullptr));
}

TEST_F(ObjectClipboardTest, TypedCopyIsNamedAfterItsClassAndPastedAsNewObject) {
    ASSERT_TRUE(m_clipboard.CopyTyped(CClipPoint(7, 8), nullptr, "Shape"));

    // With no name given, the class ID takes its place in the format.
    const std::string format = std::string("_VorlinsAudio_-[Shape]-") + CClipPoint::ClassID;
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ClipboardData DataType=\"") +
                  CClipPoint::ClassID + "\"><Data x=\"7\" y=\"8\"/></ClipboardData>",
              StoredText(format.c_str()));

    EXPECT_TRUE(m_clipboard.CanPasteAs(IClipShape::InterfaceID, "Shape"));
    EXPECT_TRUE(m_clipboard.CanPasteAs(IClipShape::InterfaceID, nullptr));
    EXPECT_FALSE(m_clipboard.CanPasteAs(IClipShape::InterfaceID, "Other"));
    EXPECT_FALSE(m_clipboard.CanPasteAs(IUnrelated::InterfaceID, nullptr));
    EXPECT_FALSE(m_clipboard.CanPasteAs(nullptr, nullptr));
    EXPECT_TRUE(m_clipboard.CanPaste(CClipPoint::ClassID, "Shape"));
    // The format carries the class ID, yet asking by the interface succeeds too, since the class
    // is registered for it.
    EXPECT_TRUE(m_clipboard.CanPaste(IClipShape::InterfaceID, "Shape"));

    // The caller owns the new object, and the cast must name the interface whose ID was passed.
    std::unique_ptr<IClipShape> created(
        static_cast<IClipShape *>(m_clipboard.PasteNew(IClipShape::InterfaceID, "Shape")));
    ASSERT_NE(nullptr, created);
    EXPECT_STREQ(CClipPoint::ClassID, created->GetTypeID());
    ASSERT_TRUE(m_clipboard.Paste(*created, IClipShape::InterfaceID, "Shape"));
    const CClipPoint *point = dynamic_cast<const CClipPoint *>(created.get());
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(7, point->x);
    EXPECT_EQ(8, point->y);

    EXPECT_EQ(nullptr, m_clipboard.PasteNew(IUnrelated::InterfaceID, nullptr));
    EXPECT_EQ(nullptr, m_clipboard.PasteNew(nullptr, nullptr));
}

TEST_F(ObjectClipboardTest, TypedCopyNamedAfterTheInterfaceIsCheckedAgainstItsStoredClass) {
    // The format now names only the interface, so the class has to come from the DataType
    // attribute in the content.
    ASSERT_TRUE(m_clipboard.CopyTyped(CClipPoint(1, 2), IClipShape::InterfaceID, nullptr));
    EXPECT_TRUE(m_clipboard.CanPasteAs(IClipShape::InterfaceID, nullptr));
    std::unique_ptr<IClipShape> created(
        static_cast<IClipShape *>(m_clipboard.PasteNew(IClipShape::InterfaceID, nullptr)));
    EXPECT_NE(nullptr, created);

    // A stored class that is not registered for the interface is refused.
    ASSERT_TRUE(m_clipboard.Clear());
    // Copying does not check the class against the name; the refusal comes when pasting.
    ASSERT_TRUE(m_clipboard.CopyTyped(CClipPoint(1, 2), IUnrelated::InterfaceID, nullptr));
    EXPECT_FALSE(m_clipboard.CanPasteAs(IUnrelated::InterfaceID, nullptr));
    EXPECT_EQ(nullptr, m_clipboard.PasteNew(IUnrelated::InterfaceID, nullptr));
}

TEST_F(ObjectClipboardTest, BrokenContentIsNotPasted) {
    IClipboard &system = *CClipboard::GetInstance();
    const std::string format = FormatName("Broken", "Preset");
    // The size includes the terminator, so this is proper text and fails only as XML.
    const char notXml[] = "<ClipboardData><Data x=";
    ASSERT_TRUE(system.SetData(notXml, sizeof(notXml), format.c_str()));
    // Four bytes without a terminator: Paste must refuse them.
    const char unterminated[] = {'<', 'C', '/', '>'};
    ASSERT_TRUE(system.SetData(unterminated, sizeof(unterminated), FormatName("Short", "Preset").c_str()));

    // True despite the broken content, because only the format is looked at.
    EXPECT_TRUE(m_clipboard.CanPaste("Broken", "Preset"));
    CClipPoint point(5, 5);
    EXPECT_FALSE(m_clipboard.Paste(point, "Broken", "Preset"));
    EXPECT_FALSE(m_clipboard.Paste(point, "Short", "Preset"));
    // The failed pastes left the target's value as it was.
    EXPECT_EQ(5, point.x);
    EXPECT_EQ(nullptr, m_clipboard.PasteNew("Broken", "Preset"));
    EXPECT_FALSE(m_clipboard.CanPasteAs("Broken", "Preset"));

    // A format that is not an object format is never considered.
    ASSERT_TRUE(system.SetData("x", 2, "_VorlinsAudio_-[Preset"));
    // The two "Preset" formats from above are still stored, so the question must name a type that
    // they do not have.
    EXPECT_FALSE(m_clipboard.CanPaste(nullptr, "Preset]"));
}

TEST_F(ObjectClipboardTest, FailedCopyStoresNothing) {
    EXPECT_FALSE(m_clipboard.Copy(CFailingWriter(), "Failing", "Preset"));
    EXPECT_FALSE(m_clipboard.CanPaste(nullptr, nullptr));
    // Without a clipboard behind it, the object reports failure instead of using the null pointer.
    EXPECT_FALSE(CObjectClipboard(nullptr).Copy(CClipPoint(), "x", "y"));
    EXPECT_FALSE(CObjectClipboard(nullptr).CanPaste(nullptr, nullptr));
}

} // namespace ObjectClipboardTest
