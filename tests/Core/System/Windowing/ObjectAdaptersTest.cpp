// The list of live object adapters detaches and deletes what is left, in the order added.
#include "Wexel/Core/System/Windowing/ObjectAdapters.h"

#include <gtest/gtest.h>

#include <string>

namespace ObjectAdaptersTest {

using Wexel::GUI::CObjectAdapters;
using Wexel::GUI::IObjectAdapter;

namespace {

// Puts itself on the list when built and takes itself off when destroyed. A detach logs the name
// and a deletion logs '~' and the name, so the log shows the order of both.
class CLoggingAdapter : public IObjectAdapter {
public:
    CLoggingAdapter(CObjectAdapters &list, std::string &log, char name) : m_list(list), m_log(log), m_name(name) {
        m_list.Add(this);
    }
    ~CLoggingAdapter() override {
        m_list.Remove(this);
        m_log += '~';
        m_log += m_name;
    }
    void Detach() override { m_log += m_name; }

private:
    CObjectAdapters &m_list;
    std::string &m_log;
    char m_name;
};

// The list detaches and deletes one adapter before it turns to the next, giving "a~a" and then
// "c~c". Detaching them all first would give "ac~a~c".
TEST(ObjectAdapters, ReleaseDetachesAndDeletesRemainingAdaptersInOrder) {
    std::string log;
    {
        CObjectAdapters list;
        new CLoggingAdapter(list, log, 'a');
        // An adapter deleted by its owner has left the list, so the release must not touch it
        // again.
        delete new CLoggingAdapter(list, log, 'b');
        new CLoggingAdapter(list, log, 'c');
        log.clear();
    }
    EXPECT_EQ("a~ac~c", log);
}

TEST(ObjectAdapters, RemoveTakesEveryEntryOfTheAdapter) {
    std::string log;
    CObjectAdapters list;
    auto *adapter = new CLoggingAdapter(list, log, 'a');
    // Gives the adapter a second entry. If its destructor took off just one, ReleaseAll would call
    // Detach on a deleted object.
    list.Add(adapter);
    delete adapter;
    log.clear();
    list.ReleaseAll();
    EXPECT_EQ("", log);
    // Every call hands out the same shared list.
    EXPECT_EQ(&CObjectAdapters::GetInstance(), &CObjectAdapters::GetInstance());
}

} // namespace

} // namespace ObjectAdaptersTest
