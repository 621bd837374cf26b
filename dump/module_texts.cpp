// The strict module's texts, in one place for every writer.
#include "module_texts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

const char* const RevisionDescription = "Written by travix-dump from the definition file.";
const char* const GroupDescription = "Every object of this module.";
const char* const ComplianceDescription =
    "An agent that implements this module implements every object of it.";

// Only objects count: each object sets objects, a 'q' object sets counter64, and any letter but
// 'b', 's' or 'q' sets integer32. This is the same split syntaxOf makes, so every SYNTAX written
// is imported. With no objects, all three stay false.
ModuleImports moduleImports(const DumpModule& module) {
    ModuleImports imports{false, false, false};
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.kind != PlacedKind::Object)
            continue;
        imports.objects = true;
        if (item.letter == 'q')
            imports.counter64 = true;
        else if (item.letter != 'b' && item.letter != 's')
            imports.integer32 = true;
    }
    return imports;
}

const char* organizationText(const DumpInput& input) {
    // Without the option, the header's enterprise name stands in.
    return input.settings->organization != nullptr ? input.settings->organization
                                                   : input.module->tree.header.enterpriseName;
}

const char* contactText(const DumpInput& input) {
    return input.settings->contact != nullptr ? input.settings->contact : "Not stated.";
}

const char* moduleDescription(const DumpInput& input, char (&room)[ModuleTextSize]) {
    // The option's text is returned as it is, and room is left untouched.
    if (input.settings->description != nullptr)
        return input.settings->description;
    const HeaderValues& header = input.module->tree.header;
    // snprintf cuts a text longer than room to ModuleTextSize - 1 bytes, still terminated.
    std::snprintf(room, sizeof room, "The managed objects of the %s of %s, version %s, build %s.",
                  header.unitName, header.enterpriseName, header.versionName, header.buildName);
    return room;
}

// Put together by hand rather than by snprintf: it is written for each of a module's objects,
// and the format string's parsing was a tenth of a large module's writing time. Cut, as snprintf
// would cut it, to the room.
const char* objectDescription(const PlacedEntry& item, char (&room)[ModuleTextSize]) {
    std::size_t used = 0;
    // Each piece is cut to what is left, keeping one byte for the terminator. Once room is full,
    // later pieces copy nothing.
    const auto append = [&](const char* text, std::size_t length) {
        const std::size_t fits = std::min(length, sizeof room - 1 - used);
        std::memcpy(room + used, text, fits);
        used += fits;
    };
    char line[24];
    // 24 bytes hold the digits and sign of any 64-bit integer.
    const std::to_chars_result lineEnd = std::to_chars(line, line + sizeof line, item.line);
    append("The record ", 11);
    append(item.name, item.nameLength);
    append(", line ", 7);
    append(line, static_cast<std::size_t>(lineEnd.ptr - line));
    append(" of the definition file.", 24);
    room[used] = '\0';
    return room;
}

const char* moduleDateText(const ModuleDate& date, char (&room)[32]) {
    // The year is padded to at least four digits and the other fields to two, then "Z" closes it.
    // 32 bytes leave room for a wider year.
    std::snprintf(room, sizeof room, "%04lld%02d%02d%02d%02dZ", static_cast<long long>(date.year),
                  date.month, date.day, date.hour, date.minute);
    return room;
}

// 'b' and 's' are OCTET STRING, 'q' is Counter64, and every other letter is Integer32.
const char* syntaxOf(char typeLetter) {
    switch (typeLetter) {
    case 'b':
    case 's':
        return "OCTET STRING";
    case 'q':
        return "Counter64";
    default:
        break;
    }
    return "Integer32";
}

const char* maxAccessOf(char typeLetter) {
    // Only 'q', the Counter64, is read-only.
    return typeLetter == 'q' ? "read-only" : "read-write";
}
