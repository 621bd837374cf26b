// The strict SMIv2 module: MODULE-IDENTITY on the build node, the header chain above it, every
// node and object in travix's order, then the group and the compliance statement.
#include "formats.h"
#include "text_out.h"

namespace {

struct Imports {
    bool objects;
    bool integer32;
    bool counter64;
};

Imports importsOf(const DumpModule& module) {
    Imports imports{false, false, false};
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = module.items[index];
        if (item.kind != ItemKind::Object)
            continue;
        imports.objects = true;
        if (item.typeLetter == 'q')
            imports.counter64 = true;
        else if (item.typeLetter != 'b' && item.typeLetter != 's')
            imports.integer32 = true;
    }
    return imports;
}

void putImports(const DumpModule& module, MibStream& out) {
    const Imports imports = importsOf(module);
    putText(out, "IMPORTS\n    MODULE-IDENTITY");
    if (imports.objects)
        putText(out, ", OBJECT-TYPE");
    if (imports.integer32)
        putText(out, ", Integer32");
    if (imports.counter64)
        putText(out, ", Counter64");
    putText(out, ", enterprises\n        FROM SNMPv2-SMI");
    if (imports.objects)
        putText(out, "\n    MODULE-COMPLIANCE, OBJECT-GROUP\n        FROM SNMPv2-CONF");
    putText(out, ";\n\n");
}

void putDate(const ModuleDate& date, MibStream& out) {
    putText(out, "\"");
    putInteger(out, date.year);
    putTwoDigits(out, date.month);
    putTwoDigits(out, date.day);
    putTwoDigits(out, date.hour);
    putTwoDigits(out, date.minute);
    putText(out, "Z\"");
}

void putQuotedText(MibStream& out, const char* clause, const char* text) {
    putText(out, "    ");
    putText(out, clause);
    putText(out, "\n        \"");
    putText(out, text);
    putText(out, "\"\n");
}

void putDescriptor(const DumpModule& module, std::uint32_t index, MibStream& out) {
    const ModuleItem& item = module.items[index];
    putText(out, descriptorOf(module, item), item.descriptorLength);
}

// "::= { parent arc }"; the enterprise node hangs under `enterprises`.
void putValue(const DumpModule& module, const ModuleItem& item, MibStream& out) {
    putText(out, "::= { ");
    if (item.parent == NoParent)
        putText(out, "enterprises");
    else
        putDescriptor(module, item.parent, out);
    putText(out, " ");
    putInteger(out, item.arc);
    putText(out, " }\n");
}

void putModuleIdentity(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    const DumpSettings& settings = *input.settings;
    const HeaderValues& header = module.header;
    putDescriptor(module, BuildItem, out);
    putText(out, " MODULE-IDENTITY\n    LAST-UPDATED ");
    putDate(input.date, out);
    putText(out, "\n");
    putQuotedText(out, "ORGANIZATION",
                  settings.organization != nullptr ? settings.organization : header.enterpriseName);
    putQuotedText(out, "CONTACT-INFO",
                  settings.contact != nullptr ? settings.contact : "Not stated.");
    if (settings.description != nullptr) {
        putQuotedText(out, "DESCRIPTION", settings.description);
    } else {
        putText(out, "    DESCRIPTION\n        \"The managed objects of the ");
        putText(out, header.unitName);
        putText(out, " of ");
        putText(out, header.enterpriseName);
        putText(out, ", version ");
        putText(out, header.versionName);
        putText(out, ", build ");
        putText(out, header.buildName);
        putText(out, ".\"\n");
    }
    putText(out, "    REVISION ");
    putDate(input.date, out);
    putText(out, "\n    DESCRIPTION\n        \"Written by travix-dump from the definition "
                 "file.\"\n    ");
    putValue(module, module.items[BuildItem], out);
}

void putObjectType(const DumpModule& module, const ModuleItem& item, MibStream& out) {
    putText(out, descriptorOf(module, item), item.descriptorLength);
    putText(out, " OBJECT-TYPE\n    SYNTAX      ");
    switch (item.typeLetter) {
    case 'b':
    case 's':
        putText(out, "OCTET STRING\n    MAX-ACCESS  read-write");
        break;
    case 'q':
        // SMIv2 allows no counter to be written.
        putText(out, "Counter64\n    MAX-ACCESS  read-only");
        break;
    default:
        putText(out, "Integer32\n    MAX-ACCESS  read-write");
        break;
    }
    putText(out, "\n    STATUS      current\n    DESCRIPTION\n        \"The record ");
    putText(out, pathOf(module, item), item.pathLength);
    putText(out, ", line ");
    putInteger(out, static_cast<std::int64_t>(item.line));
    putText(out, " of the definition file.\"\n    ");
    putValue(module, item, out);
}

void putGroup(const DumpModule& module, const ModuleItem& group, MibStream& out) {
    putText(out, descriptorOf(module, group), group.descriptorLength);
    putText(out, " OBJECT-GROUP\n    OBJECTS {");
    const char* separator = "\n        ";
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = module.items[index];
        if (item.kind != ItemKind::Object)
            continue;
        putText(out, separator);
        putText(out, descriptorOf(module, item), item.descriptorLength);
        separator = ",\n        ";
    }
    putText(out, "\n    }\n    STATUS      current\n    DESCRIPTION\n        \"Every object "
                 "of this module.\"\n    ");
    putValue(module, group, out);
}

void putCompliance(const DumpModule& module, const ModuleItem& compliance, std::uint32_t groupIndex,
                   MibStream& out) {
    putText(out, descriptorOf(module, compliance), compliance.descriptorLength);
    putText(out, " MODULE-COMPLIANCE\n    STATUS      current\n    DESCRIPTION\n        \"An "
                 "agent that implements this module implements every object of it.\"\n"
                 "    MODULE -- this module\n        MANDATORY-GROUPS { ");
    putDescriptor(module, groupIndex, out);
    putText(out, " }\n    ");
    putValue(module, compliance, out);
}

} // namespace

void writeSmiv2(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    putText(out, input.moduleName);
    putText(out, " DEFINITIONS ::= BEGIN\n\n");
    putImports(module, out);
    putModuleIdentity(input, out);
    std::uint32_t groupIndex = NoParent;
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = module.items[index];
        if (index == BuildItem)
            continue;
        putText(out, "\n");
        switch (item.kind) {
        case ItemKind::Header:
        case ItemKind::Node:
        case ItemKind::Conformance:
            putText(out, descriptorOf(module, item), item.descriptorLength);
            putText(out, " OBJECT IDENTIFIER ");
            putValue(module, item, out);
            break;
        case ItemKind::Object:
            putObjectType(module, item, out);
            break;
        case ItemKind::Group:
            groupIndex = static_cast<std::uint32_t>(index);
            putGroup(module, item, out);
            break;
        case ItemKind::Compliance:
            putCompliance(module, item, groupIndex, out);
            break;
        }
    }
    putText(out, "\nEND\n");
}
