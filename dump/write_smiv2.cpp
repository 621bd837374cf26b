// The strict SMIv2 module: MODULE-IDENTITY on the build node, the header chain above it, every
// node and object in travix's order, then the group and the compliance statement.
#include "formats.h"
#include "text_out.h"

namespace {

// What writing the module holds besides the output: the descriptor of the parent named last.
// Siblings come together, so a parent's descriptor is mostly made once for all its children.
struct Writing {
    const DumpInput& input;
    const DumpModule& module;
    MibStream& out;
    std::uint32_t parent;
    std::size_t parentLength;
    char parentDescriptor[DescriptorBufferSize];
};

struct Imports {
    bool objects;
    bool integer32;
    bool counter64;
};

Imports importsOf(const DumpModule& module) {
    Imports imports{false, false, false};
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = itemAt(module, index);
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

void putImports(Writing& writing) {
    MibStream& out = writing.out;
    const Imports imports = importsOf(writing.module);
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

// "::= { parent arc }"; the enterprise node hangs under `enterprises`.
void putValue(Writing& writing, const ModuleItem& item) {
    MibStream& out = writing.out;
    putText(out, "::= { ");
    if (item.parent == NoParent) {
        putText(out, "enterprises");
    } else {
        if (writing.parent != item.parent) {
            writing.parent = item.parent;
            writing.parentLength = descriptorOf(writing.module, itemAt(writing.module, item.parent),
                                                writing.parentDescriptor);
        }
        putText(out, writing.parentDescriptor, writing.parentLength);
    }
    putText(out, " ");
    putInteger(out, item.arc);
    putText(out, " }\n");
}

void putModuleIdentity(Writing& writing) {
    const DumpModule& module = writing.module;
    const DumpSettings& settings = *writing.input.settings;
    const HeaderValues& header = module.header;
    MibStream& out = writing.out;
    putDescriptor(out, module, itemAt(module, BuildItem));
    putText(out, " MODULE-IDENTITY\n    LAST-UPDATED ");
    putDate(writing.input.date, out);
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
    putDate(writing.input.date, out);
    putText(out, "\n    DESCRIPTION\n        \"Written by travix-dump from the definition "
                 "file.\"\n    ");
    putValue(writing, itemAt(module, BuildItem));
}

void putObjectType(Writing& writing, const ModuleItem& item) {
    MibStream& out = writing.out;
    putDescriptor(out, writing.module, item);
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
    putText(out, item.name, item.nameLength);
    putText(out, ", line ");
    putInteger(out, static_cast<std::int64_t>(item.line));
    putText(out, " of the definition file.\"\n    ");
    putValue(writing, item);
}

void putGroup(Writing& writing, const ModuleItem& group) {
    const DumpModule& module = writing.module;
    MibStream& out = writing.out;
    putDescriptor(out, module, group);
    putText(out, " OBJECT-GROUP\n    OBJECTS {");
    const char* separator = "\n        ";
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = itemAt(module, index);
        if (item.kind != ItemKind::Object)
            continue;
        putText(out, separator);
        putDescriptor(out, module, item);
        separator = ",\n        ";
    }
    putText(out, "\n    }\n    STATUS      current\n    DESCRIPTION\n        \"Every object "
                 "of this module.\"\n    ");
    putValue(writing, group);
}

void putCompliance(Writing& writing, const ModuleItem& compliance, std::uint32_t group) {
    MibStream& out = writing.out;
    putDescriptor(out, writing.module, compliance);
    putText(out, " MODULE-COMPLIANCE\n    STATUS      current\n    DESCRIPTION\n        \"An "
                 "agent that implements this module implements every object of it.\"\n"
                 "    MODULE -- this module\n        MANDATORY-GROUPS { ");
    putDescriptor(out, writing.module, itemAt(writing.module, group));
    putText(out, " }\n    ");
    putValue(writing, compliance);
}

} // namespace

void writeSmiv2(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    Writing writing{input, module, out, NoParent, 0, {}};
    putText(out, input.moduleName);
    putText(out, " DEFINITIONS ::= BEGIN\n\n");
    putImports(writing);
    putModuleIdentity(writing);
    std::uint32_t group = NoParent;
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = itemAt(module, index);
        if (index == BuildItem)
            continue;
        putText(out, "\n");
        switch (item.kind) {
        case ItemKind::Header:
        case ItemKind::Node:
        case ItemKind::Conformance:
            putDescriptor(out, module, item);
            putText(out, " OBJECT IDENTIFIER ");
            putValue(writing, item);
            break;
        case ItemKind::Object:
            putObjectType(writing, item);
            break;
        case ItemKind::Group:
            group = static_cast<std::uint32_t>(index);
            putGroup(writing, item);
            break;
        case ItemKind::Compliance:
            putCompliance(writing, item, group);
            break;
        }
    }
    putText(out, "\nEND\n");
}
