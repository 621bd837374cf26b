// The module as pysmi's JSON document: the imports, then one member a definition in the order of
// the SMIv2 module, each with its OID, then "meta".
#include "formats.h"
#include "text_out.h"

#include <cstdio>

namespace {

// Any byte gives valid JSON: quotes, backslashes, control characters and bytes past ASCII are
// escaped (a byte past ASCII as the code point of the same value).
void putJsonString(MibStream& out, const char* text, std::size_t length) {
    putText(out, "\"");
    std::size_t from = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
            continue;
        putText(out, text + from, i - from);
        char escape[8];
        if (c == '"' || c == '\\')
            std::snprintf(escape, sizeof escape, "\\%c", c);
        else
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
        putText(out, escape);
        from = i + 1;
    }
    putText(out, text + from, length - from);
    putText(out, "\"");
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

void putDescriptorKey(MibStream& out, const DumpModule& module, const ModuleItem& item) {
    putText(out, "  ");
    char descriptor[DescriptorBufferSize];
    const std::size_t length = descriptorOf(module, item, descriptor);
    putJsonString(out, descriptor, length);
    putText(out, ": {\n");
    putMemberBytes(out, "    ", "name", descriptor, length);
}

void putImports(const DumpModule& module, MibStream& out) {
    bool objects = false;
    bool integer32 = false;
    bool counter64 = false;
    for (std::size_t index = 0; index < module.itemCount; ++index) {
        const ModuleItem& item = itemAt(module, index);
        if (item.kind != ItemKind::Object)
            continue;
        objects = true;
        counter64 = counter64 || item.typeLetter == 'q';
        integer32 = integer32 ||
                    (item.typeLetter != 'q' && item.typeLetter != 'b' && item.typeLetter != 's');
    }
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
    const DumpSettings& settings = *input.settings;
    const HeaderValues& header = module.header;
    putDescriptorKey(out, module, itemAt(module, BuildItem));
    putOid(out, module, BuildItem);
    putText(out, "    \"class\": \"moduleidentity\",\n    \"revisions\": [\n      {\n");
    char date[48];
    std::snprintf(date, sizeof date, "%lld-%02d-%02d %02d:%02d",
                  static_cast<long long>(input.date.year), input.date.month, input.date.day,
                  input.date.hour, input.date.minute);
    putMember(out, "        ", "revision", date);
    putMember(out, "        ", "description", "Written by travix-dump from the definition file.",
              true);
    putText(out, "      }\n    ],\n");
    std::snprintf(date, sizeof date, "%lld%02d%02d%02d%02dZ",
                  static_cast<long long>(input.date.year), input.date.month, input.date.day,
                  input.date.hour, input.date.minute);
    putMember(out, "    ", "lastupdated", date);
    putMember(out, "    ", "organization",
              settings.organization != nullptr ? settings.organization : header.enterpriseName);
    putMember(out, "    ", "contactinfo",
              settings.contact != nullptr ? settings.contact : "Not stated.");
    if (settings.description != nullptr) {
        putMember(out, "    ", "description", settings.description, true);
    } else {
        char text[4 * LineBufferSize + 96];
        std::snprintf(text, sizeof text,
                      "The managed objects of the %s of %s, version %s, build %s.", header.unitName,
                      header.enterpriseName, header.versionName, header.buildName);
        putMember(out, "    ", "description", text, true);
    }
    putText(out, "  },\n");
}

void putObject(const DumpInput& input, std::uint32_t index, MibStream& out) {
    const DumpModule& module = *input.module;
    const ModuleItem& item = itemAt(module, index);
    putDescriptorKey(out, module, item);
    putOid(out, module, index);
    putText(out, "    \"nodetype\": \"scalar\",\n    \"class\": \"objecttype\",\n"
                 "    \"syntax\": {\n      \"type\": ");
    const bool counter = item.typeLetter == 'q';
    const bool octets = item.typeLetter == 'b' || item.typeLetter == 's';
    putJsonString(out, counter ? "Counter64" : octets ? "OCTET STRING" : "Integer32");
    putText(out, ",\n      \"class\": \"type\"\n    },\n");
    putMember(out, "    ", "maxaccess", counter ? "read-only" : "read-write");
    putMember(out, "    ", "status", "current");
    char text[LineBufferSize + 96];
    std::snprintf(text, sizeof text, "The record %.*s, line %llu of the definition file.",
                  static_cast<int>(item.nameLength), item.name,
                  static_cast<unsigned long long>(item.line));
    putMember(out, "    ", "description", text, true);
    putText(out, "  },\n");
}

void putModuleReference(MibStream& out, const DumpInput& input, const char* member,
                        const DumpModule& module, const ModuleItem& item, bool moduleFirst) {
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
    for (std::size_t at = 0; at < module.itemCount; ++at) {
        if (itemAt(module, at).kind != ItemKind::Object)
            continue;
        putText(out, separator);
        putModuleReference(out, input, "object", module, itemAt(module, at), true);
        separator = ",\n";
    }
    putText(out, "\n    ],\n");
    putMember(out, "    ", "status", "current");
    putMember(out, "    ", "description", "Every object of this module.", true);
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
    putMember(out, "    ", "description",
              "An agent that implements this module implements every object of it.", true);
    putText(out, "  },\n");
}

} // namespace

void writeJson(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    putText(out, "{\n");
    putImports(module, out);
    putModuleIdentity(input, out);
    std::uint32_t group = NoParent;
    for (std::size_t at = 0; at < module.itemCount; ++at) {
        const std::uint32_t index = static_cast<std::uint32_t>(at);
        const ModuleItem& item = itemAt(module, at);
        switch (item.kind) {
        case ItemKind::Header:
            if (index == BuildItem)
                break;
            [[fallthrough]];
        case ItemKind::Node:
        case ItemKind::Conformance:
            putDescriptorKey(out, module, item);
            putOid(out, module, index);
            putText(out, "    \"class\": \"objectidentity\"\n  },\n");
            break;
        case ItemKind::Object:
            putObject(input, index, out);
            break;
        case ItemKind::Group:
            group = index;
            putGroup(input, index, out);
            break;
        case ItemKind::Compliance:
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
