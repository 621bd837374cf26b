// Findings as one SARIF 2.1.0 log for the whole run, as code-scanning services read it: the
// table of checks as the driver's rules, with the table of messages as each rule's
// messageStrings; a result a finding, its message by id and arguments (and whole, for viewers
// that show text only), its notes as related locations. Results are written as they come.
#include "json_text.h"
#include "program_info.h"
#include "render.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

const char* level(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

Json location(const char* path, SourcePlace place) {
    return Json{{"physicalLocation",
                 {{"artifactLocation", {{"uri", uriText(path)}}},
                  {"region", {{"startLine", place.line}, {"startColumn", place.column}}}}}};
}

// The rows of the table of messages that check `id` reports with.
Json messageStrings(CheckId id) {
    Json strings = Json::object();
    for (std::size_t i = 0; i < MessageCount; ++i)
        if (!Messages[i].isNote && Messages[i].check == id)
            strings[Messages[i].name] = Json{{"text", sarifMessageString(Messages[i].text)}};
    return strings;
}

Json rules() {
    Json list = Json::array();
    for (std::size_t i = 0; i < TravixCheckCount; ++i)
        list.push_back(Json{{"id", Checks[i].name},
                            {"shortDescription", {{"text", Checks[i].summary}}},
                            {"defaultConfiguration", {{"level", level(Checks[i].severity)}}},
                            {"messageStrings", messageStrings(static_cast<CheckId>(i))}});
    return list;
}

Json message(const Finding& finding) {
    Json text{{"text", jsonSafeText(finding.message.c_str())}};
    if (!finding.fromTable)
        return text;
    Json arguments = Json::array();
    for (const std::string& argument :
         sarifArguments(messageInfo(finding.id).text, finding.arguments))
        arguments.push_back(jsonSafeText(argument.c_str()));
    text["id"] = messageInfo(finding.id).name;
    text["arguments"] = arguments;
    return text;
}

} // namespace

void beginSarif(Renderer& renderer) {
    const Json tool{
        {"driver", {{"name", "travix-check"}, {"version", ProgramVersion}, {"rules", rules()}}}};
    // The log's frame; the results go in it one by one.
    std::fputs("{\"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\", "
               "\"version\": \"2.1.0\", \"runs\": [{\"tool\": ",
               renderer.out);
    std::fputs(tool.dump().c_str(), renderer.out);
    std::fputs(", \"results\": [", renderer.out);
}

void sarifFinding(Renderer& renderer, const Finding& finding) {
    Json related = Json::array();
    for (const Note& note : finding.notes) {
        Json item{{"message", {{"text", jsonSafeText(note.message.c_str())}}}};
        item.update(location(note.path, note.place));
        related.push_back(item);
    }
    const Json result{{"ruleId", checkInfo(finding.check).name},
                      {"ruleIndex", static_cast<unsigned>(finding.check)},
                      {"level", level(finding.severity)},
                      {"message", message(finding)},
                      {"locations", Json::array({location(finding.path, finding.place)})},
                      {"relatedLocations", related}};
    std::fputs(renderer.written++ == 0 ? "\n  " : ",\n  ", renderer.out);
    std::fputs(result.dump().c_str(), renderer.out);
}

// A remark after no finding fails nothing and belongs to none: the log holds findings only.
void sarifRemark(Renderer&, const Note&) {}

void sarifFileEnd(Renderer&, const char*, std::uint64_t) {}

void endSarif(Renderer& renderer) {
    std::fputs(renderer.written > 0 ? "\n]}]}\n" : "]}]}\n", renderer.out);
}
