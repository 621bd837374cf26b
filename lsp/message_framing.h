// The base protocol's framing: each message a block of header lines (Content-Length, and an
// optional Content-Type), an empty line, then a JSON body of exactly Content-Length bytes. The
// reader takes bytes in whatever pieces they arrive and gives whole bodies back, one at a time.
#pragma once

#include <cstddef>
#include <string>

// The largest body taken: a definition file of a million records is well under it.
constexpr std::size_t MaxMessageBytes = std::size_t{256} << 20;
// The longest header block taken before the reader gives up on it.
constexpr std::size_t MaxHeaderBytes = 8192;

struct MessageReader {
    std::string buffer;           // bytes read and not yet taken, from `start` on
    std::size_t start = 0;        // what is before it in `buffer` is taken
    std::size_t skipping = 0;     // body bytes of a refused message still to drop
    bool resynchronizing = false; // after a bad header: looking for the next Content-Length
};

enum class FrameStatus {
    Message,  // `body` is a whole message's body
    NeedMore, // no whole message is buffered
    Error,    // a header block was refused, for the reason in `error`; reading goes on after it
};

struct Frame {
    FrameStatus status;
    std::string body;
    std::string error;
};

void feedBytes(MessageReader& reader, const char* bytes, std::size_t length);

// The next message, or why the next header block was refused, or that more bytes are needed.
Frame nextFrame(MessageReader& reader);

// Bytes buffered and not yet taken.
std::size_t bufferedBytes(const MessageReader& reader);

// `body` with its header block, ready to be written.
std::string framedMessage(const std::string& body);
