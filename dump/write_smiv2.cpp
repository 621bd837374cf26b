// The strict SMIv2 module: MODULE-IDENTITY on the build node, the header chain above it, every
// node and object in travix's order, then the group and the compliance statement.
#include "formats.h"
#include "module_texts.h"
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

void putImports(Writing& writing) {
    MibStream& out = writing.out;
    const ModuleImports imports = moduleImports(writing.module);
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
    char text[32];
    putText(out, "\"");
    putText(out, moduleDateText(date, text));
    putText(out, "\"");
}

void putQuotedText(MibStream& out, const char* clause, const char* text) {
    putText(out, "    ");
    putText(out, clause);
    putText(out, "\n        \"");
    putText(out, text);
    putText(out, "\"\n");
}

// "::= { parent arc }"; the enterprise node hangs under `enterprises`.
void putValue(Writing& writing, const PlacedEntry& item) {
    MibStream& out = writing.out;
    putText(out, "::= { ");
    if (item.parent == NoPlacedEntry) {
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
    MibStream& out = writing.out;
    char description[ModuleTextSize];
    putDescriptor(out, module, itemAt(module, BuildItem));
    putText(out, " MODULE-IDENTITY\n    LAST-UPDATED ");
    putDate(writing.input.date, out);
    putText(out, "\n");
    putQuotedText(out, "ORGANIZATION", organizationText(writing.input));
    putQuotedText(out, "CONTACT-INFO", contactText(writing.input));
    putQuotedText(out, "DESCRIPTION", moduleDescription(writing.input, description));
    putText(out, "    REVISION ");
    putDate(writing.input.date, out);
    putText(out, "\n");
    putQuotedText(out, "DESCRIPTION", RevisionDescription);
    putText(out, "    ");
    putValue(writing, itemAt(module, BuildItem));
}

void putObjectType(Writing& writing, const PlacedEntry& item) {
    MibStream& out = writing.out;
    char description[ModuleTextSize];
    putDescriptor(out, writing.module, item);
    putText(out, " OBJECT-TYPE\n    SYNTAX      ");
    putText(out, syntaxOf(item.letter));
    putText(out, "\n    MAX-ACCESS  ");
    putText(out, maxAccessOf(item.letter));
    putText(out, "\n    STATUS      current\n");
    putQuotedText(out, "DESCRIPTION", objectDescription(item, description));
    putText(out, "    ");
    putValue(writing, item);
}

void putGroup(Writing& writing, const PlacedEntry& group) {
    const DumpModule& module = writing.module;
    MibStream& out = writing.out;
    putDescriptor(out, module, group);
    putText(out, " OBJECT-GROUP\n    OBJECTS {");
    const char* separator = "\n        ";
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.kind != PlacedKind::Object)
            continue;
        putText(out, separator);
        putDescriptor(out, module, item);
        separator = ",\n        ";
    }
    putText(out, "\n    }\n    STATUS      current\n");
    putQuotedText(out, "DESCRIPTION", GroupDescription);
    putText(out, "    ");
    putValue(writing, group);
}

void putCompliance(Writing& writing, const PlacedEntry& compliance, std::uint32_t group) {
    MibStream& out = writing.out;
    putDescriptor(out, writing.module, compliance);
    putText(out, " MODULE-COMPLIANCE\n    STATUS      current\n");
    putQuotedText(out, "DESCRIPTION", ComplianceDescription);
    putText(out, "    MODULE -- this module\n        MANDATORY-GROUPS { ");
    putDescriptor(out, writing.module, itemAt(writing.module, group));
    putText(out, " }\n    ");
    putValue(writing, compliance);
}

} // namespace

void writeSmiv2(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    Writing writing{input, module, out, NoPlacedEntry, 0, {}};
    putText(out, input.moduleName);
    putText(out, " DEFINITIONS ::= BEGIN\n\n");
    putImports(writing);
    putModuleIdentity(writing);
    std::uint32_t group = NoPlacedEntry;
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (index == BuildItem)
            continue;
        putText(out, "\n");
        switch (item.kind) {
        case PlacedKind::Header:
        case PlacedKind::Node:
        case PlacedKind::Conformance:
            putDescriptor(out, module, item);
            putText(out, " OBJECT IDENTIFIER ");
            putValue(writing, item);
            break;
        case PlacedKind::Object:
            putObjectType(writing, item);
            break;
        case PlacedKind::Group:
            group = static_cast<std::uint32_t>(index);
            putGroup(writing, item);
            break;
        case PlacedKind::Compliance:
            putCompliance(writing, item, group);
            break;
        }
    }
    putText(out, "\nEND\n");
}
