// The module as pysmi's JSON document: the imports, then one member a definition in the order of
// the SMIv2 module, each with its OID, then "meta".
#include "../check/json_text.h"
#include "formats.h"
#include "module_texts.h"
#include "text_out.h"

#include <cstdio>

namespace {

void putJsonString(MibStream& out, const char* text, std::size_t length) {
    writeJsonString([&out](const char* bytes, std::size_t size) { appendBytes(out, bytes, size); },
                    text, length);
}

void putJsonString(MibStream& out, const char* text) {
    putJsonString(out, text, std::strlen(text));
}

// `"key": "value"`, after the indentation, with a comma before the line end unless it is last.
void putMemberBytes(MibStream& out, const char* indent, const char* key, const char* value,
                    std::size_t length, bool last = false) {
    putText(out, indent);
    putJsonString(out, key);
    putText(out, ": ");
    putJsonString(out, value, length);
    putText(out, last ? "\n" : ",\n");
}

void putMember(MibStream& out, const char* indent, const char* key, const char* value,
               bool last = false) {
    putMemberBytes(out, indent, key, value, std::strlen(value), last);
}

void putDescriptorKey(MibStream& out, const DumpModule& module, const PlacedEntry& item) {
    putText(out, "  ");
    char descriptor[DescriptorBufferSize];
    const std::size_t length = descriptorOf(module, item, descriptor);
    putJsonString(out, descriptor, length);
    putText(out, ": {\n");
    putMemberBytes(out, "    ", "name", descriptor, length);
}

void putImports(const DumpModule& module, MibStream& out) {
    const ModuleImports imports = moduleImports(module);
    const bool objects = imports.objects;
    const bool integer32 = imports.integer32;
    const bool counter64 = imports.counter64;
    putText(out, "  \"imports\": {\n    \"class\": \"imports\",\n");
    if (objects)
        putText(out, "    \"SNMPv2-CONF\": [\n      \"MODULE-COMPLIANCE\",\n"
                     "      \"OBJECT-GROUP\"\n    ],\n");
    putText(out, "    \"SNMPv2-SMI\": [\n      \"MODULE-IDENTITY\"");
    if (objects)
        putText(out, ",\n      \"OBJECT-TYPE\"");
    if (integer32)
        putText(out, ",\n      \"Integer32\"");
    if (counter64)
        putText(out, ",\n      \"Counter64\"");
    putText(out, ",\n      \"enterprises\"\n    ]\n  },\n");
}

void putOid(MibStream& out, const DumpModule& module, std::uint32_t index) {
    char oid[OidTextSize];
    putMemberBytes(out, "    ", "oid", oid, oidText(module, index, oid));
}

void putModuleIdentity(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    putDescriptorKey(out, module, itemAt(module, BuildItem));
    putOid(out, module, BuildItem);
    putText(out, "    \"class\": \"moduleidentity\",\n    \"revisions\": [\n      {\n");
    // pysmi writes the revision's date in a form of its own.
    char date[48];
    std::snprintf(date, sizeof date, "%04lld-%02d-%02d %02d:%02d",
                  static_cast<long long>(input.date.year), input.date.month, input.date.day,
                  input.date.hour, input.date.minute);
    putMember(out, "        ", "revision", date);
    putMember(out, "        ", "description", RevisionDescription, true);
    putText(out, "      }\n    ],\n");
    char updated[32];
    putMember(out, "    ", "lastupdated", moduleDateText(input.date, updated));
    putMember(out, "    ", "organization", organizationText(input));
    putMember(out, "    ", "contactinfo", contactText(input));
    char description[ModuleTextSize];
    putMember(out, "    ", "description", moduleDescription(input, description), true);
    putText(out, "  },\n");
}

void putObject(const DumpInput& input, std::uint32_t index, MibStream& out) {
    const DumpModule& module = *input.module;
    const PlacedEntry& item = itemAt(module, index);
    putDescriptorKey(out, module, item);
    putOid(out, module, index);
    putText(out, "    \"nodetype\": \"scalar\",\n    \"class\": \"objecttype\",\n"
                 "    \"syntax\": {\n      \"type\": ");
    putJsonString(out, syntaxOf(item.letter));
    putText(out, ",\n      \"class\": \"type\"\n    },\n");
    putMember(out, "    ", "maxaccess", maxAccessOf(item.letter));
    putMember(out, "    ", "status", "current");
    char description[ModuleTextSize];
    putMember(out, "    ", "description", objectDescription(item, description), true);
    putText(out, "  },\n");
}

void putModuleReference(MibStream& out, const DumpInput& input, const char* member,
                        const DumpModule& module, const PlacedEntry& item, bool moduleFirst) {
    putText(out, "      {\n");
    if (moduleFirst)
        putMember(out, "        ", "module", input.moduleName);
    char descriptor[DescriptorBufferSize];
    putMemberBytes(out, "        ", member, descriptor, descriptorOf(module, item, descriptor),
                   moduleFirst);
    if (!moduleFirst)
        putMember(out, "        ", "module", input.moduleName, true);
    putText(out, "      }");
}

void putGroup(const DumpInput& input, std::uint32_t index, MibStream& out) {
    const DumpModule& module = *input.module;
    putDescriptorKey(out, module, itemAt(module, index));
    putOid(out, module, index);
    putText(out, "    \"class\": \"objectgroup\",\n    \"objects\": [\n");
    const char* separator = "";
    for (std::size_t at = 0; at < module.tree.entries.size(); ++at) {
        if (itemAt(module, at).kind != PlacedKind::Object)
            continue;
        putText(out, separator);
        putModuleReference(out, input, "object", module, itemAt(module, at), true);
        separator = ",\n";
    }
    putText(out, "\n    ],\n");
    putMember(out, "    ", "status", "current");
    putMember(out, "    ", "description", GroupDescription, true);
    putText(out, "  },\n");
}

void putCompliance(const DumpInput& input, std::uint32_t index, std::uint32_t group,
                   MibStream& out) {
    const DumpModule& module = *input.module;
    putDescriptorKey(out, module, itemAt(module, index));
    putOid(out, module, index);
    putText(out, "    \"class\": \"modulecompliance\",\n    \"modulecompliance\": [\n");
    putModuleReference(out, input, "object", module, itemAt(module, group), false);
    putText(out, "\n    ],\n");
    putMember(out, "    ", "status", "current");
    putMember(out, "    ", "description", ComplianceDescription, true);
    putText(out, "  },\n");
}

} // namespace

void writeJson(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    putText(out, "{\n");
    putImports(module, out);
    putModuleIdentity(input, out);
    std::uint32_t group = NoPlacedEntry;
    for (std::size_t at = 0; at < module.tree.entries.size(); ++at) {
        const std::uint32_t index = static_cast<std::uint32_t>(at);
        const PlacedEntry& item = itemAt(module, at);
        switch (item.kind) {
        case PlacedKind::Header:
            if (index == BuildItem)
                break;
            [[fallthrough]];
        case PlacedKind::Node:
        case PlacedKind::Conformance:
            putDescriptorKey(out, module, item);
            putOid(out, module, index);
            putText(out, "    \"class\": \"objectidentity\"\n  },\n");
            break;
        case PlacedKind::Object:
            putObject(input, index, out);
            break;
        case PlacedKind::Group:
            group = index;
            putGroup(input, index, out);
            break;
        case PlacedKind::Compliance:
            putCompliance(input, index, group, out);
            break;
        }
    }
    putText(out,
            "  \"meta\": {\n    \"comments\": [\n      \"Produced by travix-dump " TRAVIX_VERSION
            "\"\n    ],\n");
    putMember(out, "    ", "module", input.moduleName, true);
    putText(out, "  }\n}\n");
}
