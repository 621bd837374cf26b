// The table of messages (messages.def) as the code uses it: an id a message, its row, and the
// text a row and its arguments make.
#pragma once

#include "checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

enum class MessageId {
#define MESSAGE(id, check, text) id,
#define MESSAGE_AS(id, check, severity, text) id,
#define NOTE(id, text) id,
#define CONSOLE(id, text) id,
#define PHRASE(id, text) id,
#define TEXT(id, text) id,
#include "messages.def"
#undef MESSAGE
#undef MESSAGE_AS
#undef NOTE
#undef CONSOLE
#undef PHRASE
#undef TEXT
};

struct MessageInfo {
    const char* name; // the id as SARIF's message.id gives it
    bool isNote;      // or any row but a finding's message
    CheckId check;    // of a finding's message
    bool ownSeverity; // a finding's severity is `severity`, not its check's
    Severity severity;
    const char* text;
};

extern const MessageInfo Messages[];
extern const std::size_t MessageCount;

inline const MessageInfo& messageInfo(MessageId id) {
    return Messages[static_cast<std::size_t>(id)];
}

// The severity of a finding with this message.
inline Severity messageSeverity(MessageId id) {
    const MessageInfo& info = messageInfo(id);
    return info.ownSeverity ? info.severity : checkInfo(info.check).severity;
}

// An argument of a message: the text a %N takes and the count a %select{...}N picks by.
struct MessageArg {
    std::string text;
    std::uint64_t count = 0;

    MessageArg(const char* word) : text(word) {}
    MessageArg(std::string words) : text(std::move(words)) {}
    // Any integer, of whatever width the platform gives size_t and the fixed-width types.
    template <
        class Number,
        std::enable_if_t<std::is_integral_v<Number> && !std::is_same_v<Number, bool>, int> = 0>
    MessageArg(Number number) : text(std::to_string(number)) {
        if constexpr (std::is_signed_v<Number>)
            count = number < 0 ? 0 : static_cast<std::uint64_t>(number);
        else
            count = static_cast<std::uint64_t>(number);
    }
    MessageArg(bool yes) : text(yes ? "1" : "0"), count(yes ? 1 : 0) {}
};

// Bytes from a file as a message shows them: bytes that are not printable ASCII and the backslash
// escaped (\x09, \\), so that no byte of a file can break the finding's line. The one way a name
// or a piece of a line enters a message.
std::string escapedText(const char* bytes, std::size_t length);

// The row's text with its holes filled.
std::string formatMessage(const char* text, const std::vector<MessageArg>& arguments);

// Row `id` with its holes filled: a phrase for a hole of another row, or a message on its own.
std::string messageText(MessageId id, const std::vector<MessageArg>& arguments);

// Row `id`, a CONSOLE row, on `err` as `program`'s trouble: "travix-dump: cannot open x: why".
void tellTrouble(std::FILE* err, const char* program, MessageId id,
                 const std::vector<MessageArg>& arguments = {});

// The row's text as SARIF's messageStrings take it: each hole {N}, literal braces doubled.
std::string sarifMessageString(const char* text);

// What fills {N} in sarifMessageString's text: argument N, or for a %select{...}N, the
// alternative it picks, filled.
std::vector<std::string> sarifArguments(const char* text, const std::vector<MessageArg>& arguments);
