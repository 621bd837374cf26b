// travix-lsp: a language server for definition files over standard input and output. Each
// definition file the editor opens is walked by travix-check's own walk as it is edited; its
// findings come back as diagnostics, and its placed tree answers hover, go to definition, the
// outline, quick fixes and completion.
#include "message_framing.h"
#include "server.h"
#include "standard_streams.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef TRAVIX_CHECKS_PAGE
#define TRAVIX_CHECKS_PAGE "file:///usr/share/doc/travix/docs/checks.md"
#endif

namespace {

constexpr std::size_t ReadSize = 1 << 16;

// Reads what is waiting: the first piece waits for input, the rest is what has come meanwhile,
// so that a burst of edits is handled as one batch. False at the end of input.
bool readBatch(MessageReader& reader, std::vector<char>& buffer) {
    long count = readStandardInput(buffer.data(), buffer.size());
    if (count <= 0)
        return false;
    feedBytes(reader, buffer.data(), static_cast<std::size_t>(count));
    while (bufferedBytes(reader) < MaxMessageBytes && standardInputReady()) {
        count = readStandardInput(buffer.data(), buffer.size());
        if (count <= 0)
            break; // the end is met again by the next batch's first read
        feedBytes(reader, buffer.data(), static_cast<std::size_t>(count));
    }
    return true;
}

bool writeAll(std::vector<std::string>& out) {
    for (const std::string& message : out) {
        const std::string framed = framedMessage(message);
        if (!writeStandardOutput(framed.data(), framed.size()))
            return false;
    }
    out.clear();
    return true;
}

int usage(const char* argument) {
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
        std::puts("Usage: travix-lsp\n"
                  "A language server for travix's definition files: an editor starts it and talks\n"
                  "to it on standard input and output (the Language Server Protocol).");
        return 0;
    }
    std::fprintf(stderr, "travix-lsp: unknown argument '%s' (it takes none; try --help)\n",
                 argument);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Clients pass --stdio by habit: it is what the server does anyway.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--stdio") != 0)
            return usage(argv[i]);
    useBinaryStandardStreams();
    Server server = makeServer(TRAVIX_CHECKS_PAGE);
    MessageReader reader;
    std::vector<char> buffer(ReadSize);
    std::vector<std::string> out;
    while (!server.exited && readBatch(reader, buffer)) {
        for (Frame frame = nextFrame(reader);
             frame.status != FrameStatus::NeedMore && !server.exited; frame = nextFrame(reader)) {
            if (frame.status == FrameStatus::Message)
                handleMessage(server, frame.body, out);
            else
                handleFramingError(server, frame.error, out);
        }
        if (!server.exited)
            publishChanged(server, out);
        if (!writeAll(out))
            return 1;
    }
    // The input's end without `exit` is a client gone: as `exit` without `shutdown`.
    return server.exited ? server.exitStatus : 1;
}
