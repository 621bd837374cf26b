// A MIB writer over memory: the stream's buffer is read back instead of a file; the console is a
// temporary binary file (a memory stream is not to be had on every platform), read back whole.
#pragma once

#include "expected_text.h"
#include "mib/mib_text.h"
#include "travix_process.h"

#include <cstdio>
#include <cstring>
#include <string>

struct MibWriterFixture {
    MibWriterFixture() {
        std::memset(&stream, 0, sizeof stream);
        std::memset(&counters, 0, sizeof counters);
        std::memset(&paths, 0, sizeof paths);
        console = std::tmpfile();
        writer = MibWriter{&stream, &counters, &paths, console};
    }
    ~MibWriterFixture() {
        if (console != nullptr)
            std::fclose(console);
    }

    // Roots the path table at `buildName` as the module header does, without writing it.
    void root(const char* buildName) {
        PathLevel& level = paths.levels[0];
        std::snprintf(level.name, sizeof level.name, "%s", buildName);
        level.nameLength = static_cast<int>(std::strlen(buildName));
        level.nextChild = 1;
        paths.openDepth = 1;
    }

    // Everything written so far (the tests stay far below one buffer's worth).
    std::string written() const { return std::string(stream.buffer, stream.used); }
    std::string consoleText() {
        if (console == nullptr)
            return "(no temporary file for the console)";
        std::string text = readStreamBytes(console);
        std::fseek(console, 0, SEEK_END); // later writes go after what was read
        return text;
    }

    MibStream stream;
    RunCounters counters;
    PathTable paths;
    std::FILE* console;
    MibWriter writer;
};
