// The strict module's texts, in one place for every writer.
#include "module_texts.h"

#include <cstdio>

const char* const RevisionDescription = "Written by travix-dump from the definition file.";
const char* const GroupDescription = "Every object of this module.";
const char* const ComplianceDescription =
    "An agent that implements this module implements every object of it.";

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
    return input.settings->organization != nullptr ? input.settings->organization
                                                   : input.module->tree.header.enterpriseName;
}

const char* contactText(const DumpInput& input) {
    return input.settings->contact != nullptr ? input.settings->contact : "Not stated.";
}

const char* moduleDescription(const DumpInput& input, char (&room)[ModuleTextSize]) {
    if (input.settings->description != nullptr)
        return input.settings->description;
    const HeaderValues& header = input.module->tree.header;
    std::snprintf(room, sizeof room, "The managed objects of the %s of %s, version %s, build %s.",
                  header.unitName, header.enterpriseName, header.versionName, header.buildName);
    return room;
}

const char* objectDescription(const PlacedEntry& item, char (&room)[ModuleTextSize]) {
    // No line number: a record inserted above would change every later DESCRIPTION, and a new
    // release's module would differ from the last in text it did not mean to change.
    std::snprintf(room, sizeof room, "The record %.*s of the definition file.",
                  static_cast<int>(item.nameLength), item.name);
    return room;
}

const char* moduleDateText(const ModuleDate& date, char (&room)[32]) {
    std::snprintf(room, sizeof room, "%04lld%02d%02d%02d%02dZ", static_cast<long long>(date.year),
                  date.month, date.day, date.hour, date.minute);
    return room;
}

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
    return typeLetter == 'q' ? "read-only" : "read-write";
}
