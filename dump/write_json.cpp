// The module as pysmi's JSON document: the imports, then one member a definition in the order of
// the SMIv2 module, each with its OID, then "meta". Each member is built and written in turn, so
// that a module of a million objects is never held whole as a JSON value.
#include "../check/json_text.h"
#include "formats.h"
#include "module_texts.h"
#include "text_out.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Members stay in the order they are added, as pysmi writes them.
using Json = nlohmann::ordered_json;

// Any bytes as a JSON string: well-formed UTF-8 as it is, any other byte as the code point of its
// value (the library refuses text that is not UTF-8).
Json text(const char* bytes, std::size_t length) {
    return Json(jsonSafeText(bytes, length));
}

Json text(const char* bytes) {
    return text(bytes, std::strlen(bytes));
}

std::string descriptorText(const DumpModule& module, const PlacedEntry& item) {
    char descriptor[DescriptorBufferSize];
    return std::string(descriptor, descriptorOf(module, item, descriptor));
}

// What every definition starts with: its name and OID.
Json definition(const DumpModule& module, std::uint32_t index) {
    char oid[OidTextSize];
    const std::size_t oidLength = oidText(module, index, oid);
    return Json{{"name", text(descriptorText(module, itemAt(module, index)).c_str())},
                {"oid", std::string(oid, oidLength)}};
}

// Writes `"key": value` as the member it is of the document's top object, indented as a whole
// document's dump would indent it: the value is dumped inside an object of its own, whose braces
// are cut off.
void putMember(MibStream& out, const std::string& key, const Json& value, bool last = false) {
    const Json wrapper{{jsonSafeText(key.data(), key.size()), value}};
    const std::string dumped = wrapper.dump(2, ' ', false, Json::error_handler_t::replace);
    // "{\n" ... "\n}"
    putText(out, dumped.data() + 2, dumped.size() - 4);
    putText(out, last ? "\n" : ",\n");
}

Json imports(const DumpModule& module) {
    const ModuleImports used = moduleImports(module);
    Json smi = Json::array({"MODULE-IDENTITY"});
    if (used.objects)
        smi.push_back("OBJECT-TYPE");
    if (used.integer32)
        smi.push_back("Integer32");
    if (used.counter64)
        smi.push_back("Counter64");
    smi.push_back("enterprises");
    Json result{{"class", "imports"}};
    if (used.objects)
        result["SNMPv2-CONF"] = Json::array({"MODULE-COMPLIANCE", "OBJECT-GROUP"});
    result["SNMPv2-SMI"] = std::move(smi);
    return result;
}

Json moduleIdentity(const DumpInput& input) {
    Json result = definition(*input.module, BuildItem);
    result["class"] = "moduleidentity";
    // pysmi writes the revision's date in a form of its own.
    char date[48];
    std::snprintf(date, sizeof date, "%04lld-%02d-%02d %02d:%02d",
                  static_cast<long long>(input.date.year), input.date.month, input.date.day,
                  input.date.hour, input.date.minute);
    result["revisions"] =
        Json::array({Json{{"revision", date}, {"description", RevisionDescription}}});
    char updated[32];
    result["lastupdated"] = moduleDateText(input.date, updated);
    result["organization"] = text(organizationText(input));
    result["contactinfo"] = text(contactText(input));
    char description[ModuleTextSize];
    result["description"] = text(moduleDescription(input, description));
    return result;
}

Json object(const DumpInput& input, std::uint32_t index) {
    const PlacedEntry& item = itemAt(*input.module, index);
    Json result = definition(*input.module, index);
    result["nodetype"] = "scalar";
    result["class"] = "objecttype";
    result["syntax"] = Json{{"type", syntaxOf(item.letter)}, {"class", "type"}};
    result["maxaccess"] = maxAccessOf(item.letter);
    result["status"] = "current";
    char description[ModuleTextSize];
    result["description"] = text(objectDescription(item, description));
    return result;
}

Json group(const DumpInput& input, std::uint32_t index) {
    const DumpModule& module = *input.module;
    Json objects = Json::array();
    for (const PlacedEntry& item : module.tree.entries) {
        if (item.kind == PlacedKind::Object)
            objects.push_back(Json{{"module", text(input.moduleName)},
                                   {"object", text(descriptorText(module, item).c_str())}});
    }
    Json result = definition(module, index);
    result["class"] = "objectgroup";
    result["objects"] = std::move(objects);
    result["status"] = "current";
    result["description"] = GroupDescription;
    return result;
}

Json compliance(const DumpInput& input, std::uint32_t index, std::uint32_t group) {
    const DumpModule& module = *input.module;
    Json result = definition(module, index);
    result["class"] = "modulecompliance";
    result["modulecompliance"] =
        Json::array({Json{{"object", text(descriptorText(module, itemAt(module, group)).c_str())},
                          {"module", text(input.moduleName)}}});
    result["status"] = "current";
    result["description"] = ComplianceDescription;
    return result;
}

Json identity(const DumpModule& module, std::uint32_t index) {
    Json result = definition(module, index);
    result["class"] = "objectidentity";
    return result;
}

} // namespace

void writeJson(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    putText(out, "{\n");
    putMember(out, "imports", imports(module));
    const auto key = [&module](std::uint32_t index) {
        return descriptorText(module, itemAt(module, index));
    };
    putMember(out, key(BuildItem), moduleIdentity(input));
    std::uint32_t groupIndex = NoPlacedEntry;
    for (std::size_t at = 0; at < module.tree.entries.size(); ++at) {
        const std::uint32_t index = static_cast<std::uint32_t>(at);
        switch (itemAt(module, at).kind) {
        case PlacedKind::Header:
            if (index != BuildItem)
                putMember(out, key(index), identity(module, index));
            break;
        case PlacedKind::Node:
        case PlacedKind::Conformance:
            putMember(out, key(index), identity(module, index));
            break;
        case PlacedKind::Object:
            putMember(out, key(index), object(input, index));
            break;
        case PlacedKind::Group:
            groupIndex = index;
            putMember(out, key(index), group(input, index));
            break;
        case PlacedKind::Compliance:
            putMember(out, key(index), compliance(input, index, groupIndex));
            break;
        }
    }
    putMember(out, "meta",
              Json{{"comments", Json::array({"Produced by travix-dump " TRAVIX_VERSION})},
                   {"module", text(input.moduleName)}},
              true);
    putText(out, "}\n");
}
