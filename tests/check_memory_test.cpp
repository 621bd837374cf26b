// travix-check gives back what it takes for each file: a run over thousands of files must not
// grow, or it runs out of memory part way. mallinfo2 counts only the heap proper, not the large
// blocks the C library maps on its own (the name table's); check_many_files_test.sh bounds the
// whole process.
#include "check/definition_check.h"

#include <gtest/gtest.h>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}
#endif

TEST(CheckMemory, EachFileGivesBackWhatItTook) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "heap use is read with glibc's mallinfo2, which this C library lacks";
#else
    std::FILE* definitions = std::tmpfile();
    std::FILE* findings = std::tmpfile();
    std::FILE* console = std::tmpfile();
    ASSERT_NE(definitions, nullptr);
    ASSERT_NE(findings, nullptr);
    ASSERT_NE(console, nullptr);
    std::fputs("acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nsys.up = q, 2\n"
               "sys.name = s, 3\n",
               definitions);
    const auto checkOnce = [&]() {
        std::rewind(definitions);
        FindingSink sink{findings, "input.def", 0, 0, false, false};
        EXPECT_EQ(checkDefinitionFile(definitions, sink, console), CheckResult::Read);
        EXPECT_EQ(sink.errors, 1u); // the repeated record
    };
    checkOnce(); // whatever the C library keeps for itself after a first use
    const std::size_t before = heapInUse();
    for (int file = 0; file < 200; ++file)
        checkOnce();
    // Each check takes well over a megabyte (buffers, the table of names); 200 of them kept
    // would be hundreds.
    EXPECT_LT(heapInUse(), before + 1024 * 1024) << "heap grew from " << before;
    for (std::FILE* file : {definitions, findings, console})
        std::fclose(file);
#endif
}

} // namespace
