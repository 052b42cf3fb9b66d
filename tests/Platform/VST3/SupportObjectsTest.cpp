/*
 * Exercises the host-side objects that are handed to a VST3 plug-in: identifiers, memory and file
 * streams, the host application with its messages, and the event and parameter lists. Each test
 * builds its own objects and drives them through the interface methods a plug-in would call,
 * checking result codes together with output arguments. Much of the weight is on limits: reads at
 * the end, refused seeks, short buffers and full lists must give a defined result and leave
 * earlier state intact. The tests share nothing; the file stream test leaves its file in the
 * working directory only while it runs.
 */
#include "Platform/VST3/EventList.h"
#include "Platform/VST3/FUID.h"
#include "Platform/VST3/FileStream.h"
#include "Platform/VST3/HostApplication.h"
#include "Platform/VST3/HostMessage.h"
#include "Platform/VST3/MemoryStream.h"
#include "Platform/VST3/ParameterChangesImpl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace SupportObjectsTest {

using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(SupportObjectsTest, ClassIdentifiersReadAndWriteTheirText) {
    // The words' text, whatever the byte order in memory.
    const FUID id(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
    // Four words of eight hexadecimal digits each, plus the terminating zero: 4 * 8 + 1 = 33.
    char text[33];
    id.ToString(text);
    EXPECT_STREQ("6A1C52F03B7D4E219E0F5A44C2D83B17", text);
    // The bytes follow the COM GUID layout, not the order of the text. The first word 6A1C52F0 is
    // stored lowest byte first as F0 52 1C 6A; the second, 3B7D4E21, is two 16-bit halves, each
    // lowest byte first, giving 7D 3B 21 4E. The last two words keep the order of their text.
    const unsigned char bytes[16] = {0xF0, 0x52, 0x1C, 0x6A, 0x7D, 0x3B, 0x21, 0x4E,
                                     0x9E, 0x0F, 0x5A, 0x44, 0xC2, 0xD8, 0x3B, 0x17};
    EXPECT_EQ(0, std::memcmp(bytes, id.GetBytes(), 16));
    FUID read;
    // Lower-case digits are accepted too, although ToString writes capitals.
    EXPECT_TRUE(read.FromString("6a1c52f03b7d4e219e0f5a44c2d83b17"));
    EXPECT_EQ(id, read);
    // Among the refused texts are one of 31 digits, one of 33, and one of the right length whose
    // 31st character is not a hexadecimal digit. After each refusal the identifier must still hold
    // the value read before.
    for (const char *bad : {"", "6A1C52F03B7D4E219E0F5A44C2D83B1", "6A1C52F03B7D4E219E0F5A44C2D83B170",
                            "6A1C52F03B7D4E219E0F5A44C2D83BX7"}) {
        EXPECT_FALSE(read.FromString(bad)) << bad;
        EXPECT_EQ(id, read);
    }
    EXPECT_FALSE(read.FromString(nullptr));
    EXPECT_TRUE(FUID().IsZero());
}

TEST(SupportObjectsTest, MemoryStreamsReadWhatWasWrittenAndStopAtTheEnd) {
    IPtr<MemoryStream> stream(new MemoryStream);
    // Starting at -1, a value no successful call gives, shows whether the stream really stored the
    // count.
    int32 count = -1;
    char data[] = "abcdef";
    EXPECT_EQ(kResultOk, stream->write(data, 6, &count));
    EXPECT_EQ(6, count);
    int64 position = -1;
    EXPECT_EQ(kResultOk, stream->seek(2, IBStream::kIBSeekSet, &position));
    EXPECT_EQ(2, position);
    // A read that reaches the end succeeds with the bytes it could read, then with none.
    char read[8] = {};
    EXPECT_EQ(kResultOk, stream->read(read, 8, &count));
    EXPECT_EQ(4, count);
    // Only four of the eight zeroed bytes were filled, so the text is terminated without the
    // stream adding a zero.
    EXPECT_STREQ("cdef", read);
    EXPECT_EQ(kResultOk, stream->read(read, 8, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(kResultOk, stream->tell(&position));
    EXPECT_EQ(6, position);
    // Seeks outside the data and negative sizes are refused; the position stays.
    EXPECT_EQ(kInvalidArgument, stream->seek(1, IBStream::kIBSeekEnd, &position));
    // From position 6 this would lead to -1, before the start of the data.
    EXPECT_EQ(kInvalidArgument, stream->seek(-7, IBStream::kIBSeekCur, nullptr));
    // 3 is none of the three seek modes, so the call fails although offset 0 would be valid in
    // each of them.
    EXPECT_EQ(kInvalidArgument, stream->seek(0, 3, nullptr));
    EXPECT_EQ(kInvalidArgument, stream->read(read, -1, &count));
    EXPECT_EQ(kInvalidArgument, stream->write(nullptr, 4, &count));
    EXPECT_EQ(kResultOk, stream->tell(&position));
    EXPECT_EQ(6, position);
    // Two before the end is position 4. Writing three bytes there replaces "ef" and appends one
    // more, so the size grows from 6 to 7, not to 9.
    EXPECT_EQ(kResultOk, stream->seek(-2, IBStream::kIBSeekEnd, nullptr));
    EXPECT_EQ(kResultOk, stream->write(data, 3, &count));
    EXPECT_EQ(7, stream->GetSize());
    EXPECT_EQ(std::string("abcdabc"), std::string(stream->GetData(), 7));
    void *object = nullptr;
    EXPECT_EQ(kResultOk, stream->queryInterface(IBStream::iid.bytes, &object));
    EXPECT_EQ(static_cast<IBStream *>(stream.Get()), object);
    // Gives back the reference queryInterface added; the smart pointer still holds its own.
    stream->release();
}

TEST(SupportObjectsTest, FileStreamsReadWhatTheFileHoldsAndStopAtTheEnd) {
    const std::string path = "support-objects-file-stream.bin";
    {
        // The inner scope lets go of the writing stream before the same path is opened for
        // reading.
        IPtr<FileStream> stream(FileStream::Open(path.c_str(), "wb"));
        ASSERT_TRUE(stream);
        int32 count = -1;
        char data[] = "abcdef";
        EXPECT_EQ(kResultOk, stream->write(data, 6, &count));
        EXPECT_TRUE(stream->Flush());
    }
    IPtr<FileStream> stream(FileStream::Open(path.c_str(), "rb"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(kResultOk, stream->seek(2, IBStream::kIBSeekSet, nullptr));
    // A read that reaches the end succeeds with the bytes it could read, then with none.
    char read[8] = {};
    int32 count = -1;
    EXPECT_EQ(kResultOk, stream->read(read, 8, &count));
    EXPECT_EQ(4, count);
    EXPECT_STREQ("cdef", read);
    EXPECT_EQ(kResultOk, stream->read(read, 8, &count));
    EXPECT_EQ(0, count);
    // The stream has to be released before the removal, because Windows does not delete a file
    // that is still open in this way.
    stream.Reset();
    std::remove(path.c_str());
}

TEST(SupportObjectsTest, TheHostApplicationMakesMessagesWithAttributeLists) {
    IPtr<HostApplication> host(new HostApplication);
    TUID messageClass;
    std::memcpy(messageClass, IMessage::iid.bytes, 16);
    IMessage *message = nullptr;
    ASSERT_EQ(kResultOk, host->createInstance(messageClass, messageClass, reinterpret_cast<void **>(&message)));
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(nullptr, message->getMessageID());
    message->setMessageID("levels");
    EXPECT_STREQ("levels", message->getMessageID());
    // The list belongs to the message: it is not released here and must not be used after the
    // message's own release below.
    IAttributeList *attributes = message->getAttributes();
    ASSERT_NE(nullptr, attributes);
    EXPECT_EQ(kResultOk, attributes->setInt("count", -5));
    EXPECT_EQ(kResultOk, attributes->setFloat("gain", 0.25));
    EXPECT_EQ(kResultOk, attributes->setString("name", u"Left"));
    EXPECT_EQ(kResultOk, attributes->setBinary("data", "xyz", 3));
    int64 integer = 0;
    double number = 0;
    EXPECT_EQ(kResultOk, attributes->getInt("count", integer));
    EXPECT_EQ(-5, integer);
    EXPECT_EQ(kResultOk, attributes->getFloat("gain", number));
    EXPECT_EQ(0.25, number);
    // A get of another kind, or of a missing name, fails and leaves the value.
    EXPECT_EQ(kResultFalse, attributes->getInt("gain", integer));
    EXPECT_EQ(kResultFalse, attributes->getFloat("missing", number));
    EXPECT_EQ(-5, integer);
    // Texts are cut to the caller's buffer, terminated.
    char16_t text[3] = {u'?', u'?', u'?'};
    // The size is given in bytes: 6 bytes are three 16-bit units, so "Left" is cut to "Le" and the
    // terminator. Taking 6 as a count of characters would write beyond the array.
    EXPECT_EQ(kResultOk, attributes->getString("name", text, sizeof text));
    EXPECT_EQ(std::u16string(u"Le"), std::u16string(text));
    const void *data = nullptr;
    uint32 size = 0;
    // This hands out a pointer instead of filling a buffer, so the bytes are compared while the
    // message is still alive.
    EXPECT_EQ(kResultOk, attributes->getBinary("data", data, size));
    EXPECT_EQ(std::string("xyz"), std::string(static_cast<const char *>(data), size));
    message->release();

    TUID listClass;
    std::memcpy(listClass, IAttributeList::iid.bytes, 16);
    void *object = nullptr;
    ASSERT_EQ(kResultOk, host->createInstance(listClass, listClass, &object));
    static_cast<IAttributeList *>(object)->release();
    // A known class asked for an interface it does not have. The variable still holds the address
    // of the list released just above, so the null check proves that a failed call clears it.
    EXPECT_EQ(kNoInterface, host->createInstance(messageClass, listClass, &object));
    EXPECT_EQ(nullptr, object);
    String128 name;
    EXPECT_EQ(kResultOk, host->getName(name));
    EXPECT_EQ(0, name[0]);
}

TEST(SupportObjectsTest, EventAndParameterListsKeepToTheirRoom) {
    IPtr<EventList> events(new EventList(2));
    Event event = {};
    event.type = Event::kNoteOnEvent;
    event.noteOn.pitch = 60;
    EXPECT_EQ(kResultOk, events->addEvent(event));
    event.noteOn.pitch = 62;
    EXPECT_EQ(kResultOk, events->addEvent(event));
    // The list was made for two events; a third is refused rather than growing the list or
    // replacing an entry.
    EXPECT_EQ(kResultFalse, events->addEvent(event));
    ASSERT_EQ(2, events->getEventCount());
    Event read = {};
    EXPECT_EQ(kResultOk, events->getEvent(1, read));
    EXPECT_EQ(62, read.noteOn.pitch);
    // Index 2 equals the count and is therefore already outside.
    EXPECT_EQ(kInvalidArgument, events->getEvent(2, read));
    events->Clear();
    EXPECT_EQ(0, events->getEventCount());

    // Room for two parameters with three points each; the refusals below test both limits.
    IPtr<ParameterChanges> changes(new ParameterChanges(2, 3));
    int32 index = -1;
    IParamValueQueue *queue = changes->addParameterData(7, index);
    ASSERT_NE(nullptr, queue);
    EXPECT_EQ(0, index);
    // Asking again for parameter 7 returns its existing queue and takes up no further room.
    EXPECT_EQ(queue, changes->addParameterData(7, index));
    ASSERT_NE(nullptr, changes->addParameterData(9, index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(nullptr, changes->addParameterData(11, index));
    EXPECT_EQ(2, changes->getParameterCount());
    // Points stay in offset order; a point at an existing offset replaces its value.
    EXPECT_EQ(kResultOk, queue->addPoint(10, 0.5, index));
    // Added after the point at offset 10 but sorted before it, so the reported index is 0 and the
    // earlier point moves to 1.
    EXPECT_EQ(kResultOk, queue->addPoint(0, 0.1, index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(kResultOk, queue->addPoint(10, 0.6, index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(kResultOk, queue->addPoint(20, 0.7, index));
    // Offsets 0, 10 and 20 fill the queue, since the second point at 10 replaced a value instead
    // of adding one.
    EXPECT_EQ(kResultFalse, queue->addPoint(30, 0.8, index));
    int32 offset = -1;
    double value = -1;
    ASSERT_EQ(3, queue->getPointCount());
    EXPECT_EQ(kResultOk, queue->getPoint(1, offset, value));
    EXPECT_EQ(10, offset);
    EXPECT_EQ(0.6, value);
    EXPECT_EQ(kInvalidArgument, queue->getPoint(3, offset, value));
    changes->Clear();
    EXPECT_EQ(0, changes->getParameterCount());
    EXPECT_EQ(nullptr, changes->getParameterData(0));
    // Parameter 11 was refused while the list was full. After Clear it gets a queue, which must
    // carry its new identifier and no points from earlier use.
    queue = changes->addParameterData(11, index);
    ASSERT_NE(nullptr, queue);
    EXPECT_EQ(11u, queue->getParameterId());
    EXPECT_EQ(0, queue->getPointCount());
}

} // namespace SupportObjectsTest
