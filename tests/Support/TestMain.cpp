// The entry point of every test program. When the runner names a marker file, the program
// creates it first thing, so that the runner can tell a program that failed from one that never
// started, and writes its result there once its tests have run, so that the runner knows it when
// the system ends the program on its way out (see scripts/wine-run.sh). A program that dies of an
// exception says what it was.
#ifdef _WIN32
#include "Support/UnhandledExceptionReport.h"
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    const char *marker = std::getenv("WEXEL_TEST_STARTED");
    if (marker) {
        if (std::FILE *file = std::fopen(marker, "w"))
            std::fclose(file);
    }
#ifdef _WIN32
    WexelTest::ReportUnhandledExceptions();
#endif
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (marker) {
        if (std::FILE *file = std::fopen(marker, "w")) {
            std::fprintf(file, "ended %d\n", result);
            std::fclose(file);
        }
    }
    return result;
}
