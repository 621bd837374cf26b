/*
 * Builds quick-fix code actions for travix-check findings on a requested range of lines.
 * codeActionsFor goes through the document's findings in order and asks fixFor for one TextEdit
 * suited to each finding's check. It keeps an edit only when leavesFewerFindings, walking the
 * whole edited text again with analyseText, sees fewer findings of that check and no more of any
 * other. Edits are byte spans found from the view's travix line starts, and byteRange turns them
 * into protocol ranges. Each candidate costs a full walk, which is why MaxQuickFixes caps how many
 * actions are returned.
 */
#include "code_actions.h"
#include "../mib/ascii_names.h"

#include "diagnostics.h"

#include <array>
#include <cctype>

namespace {

// Each fix is checked by walking the text it leaves: a request over a whole large file offers the
// first ones only, so that it is answered while the user waits.
constexpr std::size_t MaxQuickFixes = 16;

// A byte span [from, to) of the document's text that `replacement` takes the place of; removeLine
// and removeByte leave the replacement empty, so their span is deleted. `title` is the text the
// client shows for the action.
struct TextEdit {
    std::size_t from;
    std::size_t to;
    std::string replacement;
    std::string title;
};

// The three characters that the hyphen-name fix treats as separators between a name's parts.
bool isSeparator(char c) {
    return c == '.' || c == '_' || c == '-';
}

// The record's name on its line: from its first non-blank to the blank before '='.
void nameBounds(std::string_view line, std::size_t& start, std::size_t& end) {
    start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    // With no '=' the name runs to the end of the line, and trailing blanks are trimmed: for "
    // a.b = c", start is 2 and end moves back from the '=' at 6 to 5.
    end = line.find('=', start);
    if (end == std::string_view::npos)
        end = line.size();
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
}

bool removeLine(const DocumentView& view, std::uint64_t line, TextEdit& edit) {
    const auto& starts = view.analysis.travixLines;
    if (line == 0 || line > starts.size())
        return false;
    edit.from = starts[static_cast<std::size_t>(line - 1)];
    edit.to =
        line < starts.size() ? starts[static_cast<std::size_t>(line)] : view.document.text.size();
    edit.title = "Remove the line that stops travix's run";
    return true;
}

bool lowerFirstLetter(std::string_view line, std::size_t lineStart, std::size_t column,
                      TextEdit& edit) {
    // `column` is 0-based here, and leading dots are skipped so that the letter after them is
    // tested. Only ASCII 'A' to 'Z' is lowered, by its offset in the alphabet: 'Q' becomes 'q'.
    std::size_t at = std::min(column, line.size());
    while (at < line.size() && line[at] == '.')
        ++at;
    if (at >= line.size() || line[at] < 'A' || line[at] > 'Z')
        return false;
    edit.from = lineStart + at;
    edit.to = edit.from + 1;
    edit.replacement = std::string(1, static_cast<char>(line[at] - 'A' + 'a'));
    edit.title = "Start the name with '" + edit.replacement + "'";
    return true;
}

bool removeByte(std::string_view line, std::size_t lineStart, std::size_t at, TextEdit& edit) {
    // Deletes the single byte at `at`; each caller passes a position inside the name's bounds.
    edit.from = lineStart + at;
    edit.to = edit.from + 1;
    edit.title = std::string("Remove the extra '") + line[at] + "'";
    return true;
}

// The finding points at the separator that makes the extra hyphen: the second of two in a row,
// or one that ends the name, is removed. Leading dots are another check's (empty-name).
bool removeExtraSeparator(std::string_view line, std::size_t lineStart, std::size_t column,
                          TextEdit& edit) {
    std::size_t start = 0;
    std::size_t end = 0;
    nameBounds(line, start, end);
    // Leading dots are stepped over so that a dot before the name's first part is never taken for
    // an extra separator.
    while (start < end && line[start] == '.')
        ++start;
    if (column < start || column >= end || !isSeparator(line[column]))
        return false;
    // In "a--b" the same byte is removed whether the finding points at the first '-' (its
    // neighbour goes) or at the second (the second goes). In "ab-" the trailing '-' goes. A lone
    // separator between two parts gets no fix.
    if (column + 1 < end && isSeparator(line[column + 1]))
        return removeByte(line, lineStart, column + 1, edit);
    if (column > start && isSeparator(line[column - 1]))
        return removeByte(line, lineStart, column, edit);
    if (column + 1 == end)
        return removeByte(line, lineStart, column, edit);
    return false;
}

// A header number in groups of three digits parted by ',', '\'', '_' or a blank: "41,732".
bool joinDigitGroups(std::string_view line, std::size_t lineStart, TextEdit& edit) {
    // Only the first '=' on the line counts, and the digits must start right after it and its
    // blanks.
    std::size_t at = line.find('=');
    if (at == std::string_view::npos)
        return false;
    ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && isDigitAscii(line[at]))
        ++at;
    // The first group holds one to three digits; a longer run is not a grouped number.
    if (at == start || at - start > 3)
        return false;
    std::string joined(line.substr(start, at - start));
    std::size_t groups = 0;
    // Each further group is one separator and exactly three digits with no fourth after them:
    // "41,732" appends "732" to "41" and gives "41732", while "41,7325" joins no group and so gets
    // no fix.
    while (at + 3 < line.size() + 0 &&
           (line[at] == ',' || line[at] == '\'' || line[at] == '_' || line[at] == ' ') &&
           isDigitAscii(line[at + 1]) && isDigitAscii(line[at + 2]) && isDigitAscii(line[at + 3]) &&
           (at + 4 == line.size() || !isDigitAscii(line[at + 4]))) {
        joined.append(line.substr(at + 1, 3));
        at += 4;
        ++groups;
    }
    std::size_t rest = at;
    while (rest < line.size() && (line[rest] == ' ' || line[rest] == '\t'))
        ++rest;
    // Something must have been joined, and only blanks may follow, so "41,732 x" is left alone;
    // the edit covers just the digits and separators and keeps the blanks around them.
    if (groups == 0 || rest != line.size())
        return false;
    edit.from = lineStart + start;
    edit.to = lineStart + at;
    edit.replacement = joined;
    edit.title = "Write the number as " + joined;
    return true;
}

bool fixFor(const DocumentView& view, const Finding& finding, TextEdit& edit) {
    const std::string_view line = travixLineText(view, finding.place.line);
    const std::size_t lineStart = offsetOfPlace(view, SourcePlace{finding.place.line, 1});
    // finding.place.column is 1-based; a column of 0 is clamped to 0. Any check without a case
    // below gets no fix.
    const std::size_t column = finding.place.column > 0 ? finding.place.column - 1 : 0;
    switch (finding.check) {
    case CheckId::RunStopped:
        return removeLine(view, finding.place.line, edit);
    case CheckId::UpperCaseStart:
        return lowerFirstLetter(line, lineStart, column, edit);
    case CheckId::HyphenName:
        return removeExtraSeparator(line, lineStart, column, edit);
    case CheckId::NumberText:
        return joinDigitGroups(line, lineStart, edit);
    default:
        return false;
    }
}

std::array<std::uint64_t, CheckRows> countByCheck(const DocumentAnalysis& analysis) {
    // One count per check, indexed by the CheckId value; the array has CheckRows slots, starting
    // at zero.
    std::array<std::uint64_t, CheckRows> counts{};
    for (const Finding& finding : analysis.findings)
        ++counts[static_cast<std::size_t>(finding.check)];
    return counts;
}

// The fix is certain when the text it leaves has fewer findings of the finding's check and no
// more of any other.
bool leavesFewerFindings(const DocumentView& view, const Finding& finding, const TextEdit& edit) {
    // The edit is applied to a copy, and the copy is walked afresh with the same path and baseline
    // but without annotations; this full walk is the cost that MaxQuickFixes bounds.
    std::string fixed = view.document.text;
    fixed.replace(edit.from, edit.to - edit.from, edit.replacement);
    const auto after =
        countByCheck(*analyseText(fixed, view.document.path, view.document.baseline));
    const auto before = countByCheck(view.analysis);
    const std::size_t fixedCheck = static_cast<std::size_t>(finding.check);
    if (after[fixedCheck] >= before[fixedCheck])
        return false;
    for (std::size_t check = 0; check < CheckRows; ++check)
        if (after[check] > before[check])
            return false;
    return true;
}

} // namespace

Json codeActionsFor(const DocumentView& view, TextPosition start, TextPosition end,
                    const std::string& checksPage) {
    // Both ends of the range become travix lines, and a finding is matched by its own line, with
    // both ends included.
    const std::uint64_t firstLine = travixLineAt(view, offsetOf(view, start));
    const std::uint64_t lastLine = travixLineAt(view, offsetOf(view, end));
    Json actions = Json::array();
    for (const Finding& finding : view.analysis.findings) {
        // The cap is tested before each finding, so once MaxQuickFixes actions are kept the later
        // findings are not looked at.
        if (actions.size() >= MaxQuickFixes)
            break;
        TextEdit edit;
        // The cheap line test comes first, then the fix, then the costly walk; a finding that
        // fails any of these is skipped without a word.
        if (finding.place.line < firstLine || finding.place.line > lastLine ||
            !fixFor(view, finding, edit) || !leavesFewerFindings(view, finding, edit))
            continue;
        const Json change{{"range", byteRange(view, edit.from, edit.to)},
                          {"newText", edit.replacement}};
        // Each action is marked preferred, carries the diagnostic of the finding it fixes so that
        // the client can tie the two together, and makes one change to this document only.
        actions.push_back(
            Json{{"title", edit.title},
                 {"kind", "quickfix"},
                 {"isPreferred", true},
                 {"diagnostics", Json::array({findingDiagnostic(view, finding, checksPage)})},
                 {"edit", {{"changes", {{view.document.uri, Json::array({change})}}}}}});
    }
    return actions;
}
