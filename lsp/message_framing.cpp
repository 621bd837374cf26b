// Header blocks are read leniently where clients differ harmlessly (LF alone for CR LF, header
// names in any case, blanks around values, Content-Type ignored) and refused where the body's
// length cannot be known. After a refused block the reader looks for the next Content-Length that
// starts a header block, so one bad message costs that message only.
#include "message_framing.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view LengthHeader = "content-length";

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string_view pending(const MessageReader& reader) {
    return std::string_view(reader.buffer).substr(reader.start);
}

void take(MessageReader& reader, std::size_t count) {
    reader.start += count;
    // Taken bytes are dropped once they are most of the buffer, so that a long session's buffer
    // stays as large as its largest message and no byte is moved more than twice.
    if (reader.start == reader.buffer.size()) {
        reader.buffer.clear();
        reader.start = 0;
    } else if (reader.start > reader.buffer.size() / 2) {
        reader.buffer.erase(0, reader.start);
        reader.start = 0;
    }
}

// Where the header block ends and the body begins, or npos. LF LF counts as CR LF CR LF.
std::size_t headerEnd(std::string_view text, std::size_t& bodyStart) {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        std::size_t next = at + 1;
        if (next < text.size() && text[next] == '\r')
            ++next;
        if (next < text.size() && text[next] == '\n') {
            bodyStart = next + 1;
            return at;
        }
    }
    return std::string_view::npos;
}

// Where "Content-Length" next starts, at `from` or later, or where the bytes end with a part
// of it; npos when it does not. Clients write a header right after the last body's closing
// brace, so it is looked for anywhere, not only at a line's start.
std::size_t nextHeaderStart(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        const std::size_t room = std::min(text.size() - at, LengthHeader.size());
        if (sameIgnoringCase(text.substr(at, room), LengthHeader.substr(0, room)))
            return at;
    }
    return std::string_view::npos;
}

bool parseLength(std::string_view text, std::size_t& length) {
    if (text.empty() || text.size() > 12)
        return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    length = static_cast<std::size_t>(value);
    return true;
}

// The body's length from the header block; false with the reason when it cannot be known.
bool readHeaders(std::string_view block, std::size_t& length, std::string& error) {
    bool haveLength = false;
    while (!block.empty()) {
        const std::size_t end = block.find('\n');
        const std::string_view line = trimmed(block.substr(0, end));
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
        if (line.empty())
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            error = "a header line without ':'";
            return false;
        }
        if (!sameIgnoringCase(trimmed(line.substr(0, colon)), LengthHeader))
            continue;
        std::size_t value = 0;
        if (!parseLength(trimmed(line.substr(colon + 1)), value)) {
            error = "Content-Length is not a number";
            return false;
        }
        if (haveLength && value != length) {
            error = "two different Content-Length headers";
            return false;
        }
        length = value;
        haveLength = true;
    }
    if (!haveLength)
        error = "a header block without Content-Length";
    return haveLength;
}

Frame refuse(std::string error) {
    return Frame{FrameStatus::Error, std::string(), std::move(error)};
}

} // namespace

void feedBytes(MessageReader& reader, const char* bytes, std::size_t length) {
    reader.buffer.append(bytes, length);
}

std::size_t bufferedBytes(const MessageReader& reader) {
    return reader.buffer.size() - reader.start;
}

Frame nextFrame(MessageReader& reader) {
    if (reader.skipping > 0) {
        const std::size_t dropped = std::min(reader.skipping, bufferedBytes(reader));
        take(reader, dropped);
        reader.skipping -= dropped;
        if (reader.skipping > 0)
            return Frame{FrameStatus::NeedMore, {}, {}};
    }
    if (reader.resynchronizing) {
        const std::string_view text = pending(reader);
        const std::size_t at = nextHeaderStart(text, 0);
        if (at == std::string_view::npos) {
            take(reader, text.size());
            return Frame{FrameStatus::NeedMore, {}, {}};
        }
        take(reader, at);
        if (bufferedBytes(reader) < LengthHeader.size())
            return Frame{FrameStatus::NeedMore, {}, {}};
        reader.resynchronizing = false;
    }
    const std::string_view text = pending(reader);
    std::size_t bodyStart = 0;
    const std::size_t end = headerEnd(text, bodyStart);
    if (end == std::string_view::npos) {
        if (text.size() <= MaxHeaderBytes)
            return Frame{FrameStatus::NeedMore, {}, {}};
        take(reader, 1);
        reader.resynchronizing = true;
        return refuse("a header block longer than " + std::to_string(MaxHeaderBytes) + " bytes");
    }
    std::size_t length = 0;
    std::string error;
    if (!readHeaders(text.substr(0, end), length, error)) {
        take(reader, bodyStart);
        reader.resynchronizing = true;
        return refuse(error);
    }
    if (length > MaxMessageBytes) {
        take(reader, bodyStart);
        reader.skipping = length;
        return refuse("a message of " + std::to_string(length) + " bytes, more than " +
                      std::to_string(MaxMessageBytes));
    }
    if (text.size() - bodyStart < length)
        return Frame{FrameStatus::NeedMore, {}, {}};
    Frame frame{FrameStatus::Message, std::string(text.substr(bodyStart, length)), {}};
    take(reader, bodyStart + length);
    return frame;
}

std::string framedMessage(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
