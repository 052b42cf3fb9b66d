// The deadline of the engine's own long functions: how often a question to it takes the script
// library's engine lock. Natively only: the lock's acquisitions are counted at the POSIX call.
#include "Wexel/SkinEngine/Script/ASEngine.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <string>

namespace ScriptDeadlineTest {

// Whether the shared acquisitions of read-write locks on this thread are counted, and how many.
thread_local bool t_countingSharedLocks = false;
thread_local long t_sharedLocks = 0;

} // namespace ScriptDeadlineTest

// The library's engine lock is a POSIX read-write lock here: its shared acquisitions on the counting
// thread are counted, then handed on to the C library.
extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t *lock) {
    using Acquire = int (*)(pthread_rwlock_t *);
    static const auto next = reinterpret_cast<Acquire>(dlsym(RTLD_NEXT, "pthread_rwlock_rdlock"));
    if (ScriptDeadlineTest::t_countingSharedLocks)
        ++ScriptDeadlineTest::t_sharedLocks;
    return next(lock);
}

namespace ScriptDeadlineTest {

using SkinTest::CLog;
using Wexel::AngelScriptEngine::CASEngine;
using Wexel::AngelScriptEngine::IASScript;

// A search for a part of a quarter of a 2^20-byte text asks the time some 200 times in its run;
// each question looked the engine up in the library, which takes the engine's shared lock (under
// Wine a semaphore: a round trip to the wineserver each, which held the window past its bound).
// The engine is looked up once per library call.
TEST(ScriptDeadline, LooksTheEngineUpOncePerLibraryCall) {
    CLog log;
    CASEngine engine;
    ASSERT_TRUE(engine.Initialize(&log));
    engine.GetTimeBudget().SetMilliseconds(60000);
    double result = 0;
    std::string text(std::size_t(1) << 20, 'a');
    std::string part = "a" + std::string((std::size_t(1) << 18) - 1, 'b');
    asIScriptEngine &library = *engine.GetEngine();
    library.RegisterGlobalProperty("double result", &result);
    library.RegisterGlobalProperty("string text", &text);
    library.RegisterGlobalProperty("string part", &part);
    const char *const calls[] = {"result = text.findFirst(part);", "result = text.findLast(part);"};
    for (const char *call : calls) {
        std::unique_ptr<IASScript> script(engine.CompileScript(call, &log, "test", 1));
        ASSERT_TRUE(script) << call;
        t_sharedLocks = 0;
        t_countingSharedLocks = true;
        const bool finished = script->Execute(&log);
        t_countingSharedLocks = false;
        EXPECT_TRUE(finished) << call;
        EXPECT_EQ(-1, result) << call;
        // The run's own few acquisitions and one lookup.
        EXPECT_LT(t_sharedLocks, 10) << call;
    }
}

} // namespace ScriptDeadlineTest
