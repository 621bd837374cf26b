// The table of messages, from messages.def, and how its holes are filled.
#include "messages.h"

#include <cstdio>
#include <cstring>

// Rows follow messages.def in the same order as the MessageId enum, so an id's value is its row's
// index, which messageInfo relies on. MESSAGE rows take their check's severity and MESSAGE_AS rows
// carry their own. NOTE, CONSOLE, PHRASE and TEXT rows are all marked isNote, with a default check
// and a severity that messageSeverity never reads.
const MessageInfo Messages[] = {
#define MESSAGE(id, check, text) {#id, false, CheckId::check, false, Severity::Error, text},
#define MESSAGE_AS(id, check, severity, text)                                                      \
    {#id, false, CheckId::check, true, Severity::severity, text},
#define NOTE(id, text) {#id, true, CheckId{}, false, Severity::Error, text},
#define CONSOLE(id, text) {#id, true, CheckId{}, false, Severity::Error, text},
#define PHRASE(id, text) {#id, true, CheckId{}, false, Severity::Error, text},
#define TEXT(id, text) {#id, true, CheckId{}, false, Severity::Error, text},
#include "messages.def"
#undef MESSAGE
#undef MESSAGE_AS
#undef NOTE
#undef CONSOLE
#undef PHRASE
#undef TEXT
};

const std::size_t MessageCount = sizeof Messages / sizeof Messages[0];

namespace {

bool isHoleDigit(char c) {
    return c >= '0' && c <= '9';
}

const char SelectStart[] = "%select{";
// Eight, the array's size less its terminating null.
constexpr std::size_t SelectStartLength = sizeof SelectStart - 1;

// A %select{...}N at `at`: its alternatives, split at the '|' outside nested braces, and its
// argument's index; false when `at` holds none.
bool readSelect(const char* at, std::vector<std::string>& alternatives, std::size_t& index,
                const char*& end) {
    // strncmp stops at the text's end, which may come before eight bytes.
    if (std::strncmp(at, SelectStart, SelectStartLength) != 0)
        return false;
    // Starting with one empty alternative means an empty select still yields one alternative, so
    // picked never indexes an empty vector.
    alternatives.assign(1, std::string());
    int depth = 0;
    const char* c = at + SelectStartLength;
    for (; *c != '\0'; ++c) {
        if (*c == '{')
            ++depth;
        // The old depth is compared, so only a '}' at depth 0 closes the select, and nested braces
        // stay in the text. For "%select{a|{b|c}}1" this gives "a" and "{b|c}", with index 1.
        if (*c == '}' && depth-- == 0)
            break;
        if (*c == '|' && depth == 0)
            alternatives.emplace_back();
        else
            alternatives.back() += *c;
    }
    // Text that ends inside the select, or a closing brace with no digit after it, is no select,
    // and the caller copies the '%' as it stands. One digit allows indexes 0 to 9 only.
    if (*c != '}' || !isHoleDigit(c[1]))
        return false;
    index = static_cast<std::size_t>(c[1] - '0');
    end = c + 2;
    return true;
}

const MessageArg& argumentAt(const std::vector<MessageArg>& arguments, std::size_t index) {
    // An argument past the end fills as empty text with count 0, so a row with more holes than
    // arguments still formats.
    static const MessageArg missing("");
    return index < arguments.size() ? arguments[index] : missing;
}

const std::string& picked(const std::vector<std::string>& alternatives, const MessageArg& arg) {
    // A count past the last alternative picks the last one: with "file|files", count 1 or count 5
    // both give "files".
    return alternatives[arg.count < alternatives.size() ? arg.count : alternatives.size() - 1];
}

} // namespace

// Reserving the length fits text where no byte is escaped. An escaped byte grows to four
// characters, which the five-byte buffer holds with its null.
std::string escapedText(const char* bytes, std::size_t length) {
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\') {
            text += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// The picked alternative is formatted again with the same arguments, so it may hold holes and
// selects of its own. A '%' that starts neither a hole nor a select is copied literally.
std::string formatMessage(const char* text, const std::vector<MessageArg>& arguments) {
    std::string message;
    std::vector<std::string> alternatives;
    for (const char* c = text; *c != '\0';) {
        std::size_t index = 0;
        const char* end = nullptr;
        if (*c == '%' && isHoleDigit(c[1])) {
            message += argumentAt(arguments, static_cast<std::size_t>(c[1] - '0')).text;
            c += 2;
        } else if (*c == '%' && readSelect(c, alternatives, index, end)) {
            message += formatMessage(picked(alternatives, argumentAt(arguments, index)).c_str(),
                                     arguments);
            c = end;
        } else {
            message += *c++;
        }
    }
    return message;
}

std::string messageText(MessageId id, const std::vector<MessageArg>& arguments) {
    return formatMessage(messageInfo(id).text, arguments);
}

void tellTrouble(std::FILE* err, const char* program, MessageId id,
                 const std::vector<MessageArg>& arguments) {
    std::fprintf(err, "%s: %s\n", program, messageText(id, arguments).c_str());
}

std::string sarifMessageString(const char* text) {
    std::string string;
    std::vector<std::string> alternatives;
    for (const char* c = text; *c != '\0';) {
        std::size_t index = 0;
        const char* end = nullptr;
        if (*c == '%' && isHoleDigit(c[1])) {
            string += '{';
            string += c[1];
            string += '}';
            c += 2;
        } else if (*c == '%' && readSelect(c, alternatives, index, end)) {
            // The whole select becomes one placeholder, and sarifArguments supplies that slot's
            // text as the filled alternative.
            string += "{" + std::to_string(index) + "}";
            c = end;
        } else {
            // A literal brace is appended twice, so it is not read as a placeholder.
            if (*c == '{' || *c == '}')
                string += *c;
            string += *c++;
        }
    }
    return string;
}

// Each slot starts as its argument's text. A select whose index has an argument then overwrites
// that slot with its picked alternative, formatted.
std::vector<std::string> sarifArguments(const char* text,
                                        const std::vector<MessageArg>& arguments) {
    std::vector<std::string> filled;
    for (const MessageArg& argument : arguments)
        filled.push_back(argument.text);
    std::vector<std::string> alternatives;
    for (const char* c = text; *c != '\0'; ++c) {
        std::size_t index = 0;
        const char* end = nullptr;
        if (*c == '%' && readSelect(c, alternatives, index, end) && index < filled.size())
            filled[index] =
                formatMessage(picked(alternatives, arguments[index]).c_str(), arguments);
    }
    return filled;
}
