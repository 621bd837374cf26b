// The agent's side of the strict module: a C99 header with the build node's OID and one table of
// every object (descriptor, record number, OID, type, access, bounds) in OID order, so that an
// agent finds an OID, and the one after it, by a binary search. Every name in it starts with the
// module's name in C's spelling; it holds constants only, so it allocates nothing and includes
// nothing beyond the C library's fixed-width types.
#include "../check/annotation_findings.h"
#include "annotated_clauses.h"
#include "formats.h"
#include "module_order.h"
#include "text_out.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Object rows, in OID order, with their arcs from iso down.
struct HeaderObject {
    std::uint32_t index;
    std::vector<std::int32_t> arcs;
};

// The arcs of the item below enterprises, ancestors first, after 1.3.6.1.4.1.
std::vector<std::int32_t> arcsOf(const DumpModule& module, std::uint32_t index) {
    std::vector<std::int32_t> arcs;
    for (std::uint32_t at = index; at != NoPlacedEntry; at = itemAt(module, at).parent)
        arcs.push_back(itemAt(module, at).arc);
    for (const std::int32_t arc : {1, 4, 1, 6, 3, 1})
        arcs.push_back(arc);
    return std::vector<std::int32_t>(arcs.rbegin(), arcs.rend());
}

// A preorder walk of the tree by rising arcs visits the objects (leaves all) in OID order.
void collectObjects(const DumpModule& module, const ModuleOrder& order, std::uint32_t index,
                    std::vector<HeaderObject>& objects) {
    std::vector<std::uint32_t> pending{index};
    while (!pending.empty()) {
        const std::uint32_t at = pending.back();
        pending.pop_back();
        if (itemAt(module, at).kind == PlacedKind::Object)
            objects.push_back(HeaderObject{at, arcsOf(module, at)});
        std::vector<std::uint32_t> children;
        for (std::uint32_t child = order.firstChild[at]; child != NoPlacedEntry;
             child = order.nextSibling[child])
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// What the module allows an object's value, as the strict module states it: the values of an
// Integer32 or the lengths of an OCTET STRING (each interval, ascending), the named numbers of an
// enumeration, and the DEFVAL. Without an annotation these are SMI's own bounds and nothing else;
// a syntax that fixes its own (DisplayString, TruthValue) gives them where the file states none.
struct ValueInterval {
    std::int64_t low;
    std::int64_t high;
};

struct ValueLabel {
    const char* label;
    std::int64_t value;
};

struct ObjectBounds {
    std::vector<ValueInterval> intervals;
    std::vector<ValueLabel> labels;
    bool hasDefault = false;
    std::int64_t defaultNumber = 0;
    const std::string* defaultText = nullptr; // an OCTET STRING's DEFVAL
};

const ValueLabel TruthLabels[] = {{"true", 1}, {"false", 2}};

std::vector<ValueInterval> statedIntervals(const AnnotatedIntervals& given) {
    std::vector<ValueInterval> intervals;
    for (const AnnotatedInterval& interval : given.intervals)
        intervals.push_back({interval.low, interval.high});
    std::sort(intervals.begin(), intervals.end(),
              [](const ValueInterval& a, const ValueInterval& b) { return a.low < b.low; });
    return intervals;
}

// The number a label default names: its own enumeration's, or TruthValue's.
bool labelNumber(const ObjectBounds& bounds, const std::string& label, std::int64_t& number) {
    for (const ValueLabel& named : bounds.labels)
        if (label == named.label) {
            number = named.value;
            return true;
        }
    return false;
}

// The DEFVAL as the module writes it (defaultClause): a label, or a number an enumeration names,
// as its number.
void addDefault(ObjectBounds& bounds, const ObjectAnnotation& annotation, const SyntaxRow& syntax) {
    const AnnotatedDefault& value = annotation.defaultValue;
    if (value.kind == DefaultKind::None)
        return;
    if (defaultIsLabel(annotation, syntax)) {
        if (value.kind == DefaultKind::Number)
            bounds.defaultNumber = value.number;
        else if (!labelNumber(bounds, value.text, bounds.defaultNumber))
            return;
        bounds.hasDefault = true;
    } else if (syntax.base == SyntaxBase::Integer && value.kind == DefaultKind::Number) {
        bounds.defaultNumber = value.number;
        bounds.hasDefault = true;
    } else if (syntax.base == SyntaxBase::String && value.kind == DefaultKind::Text) {
        bounds.defaultText = &value.text;
        bounds.hasDefault = true;
    }
}

// The same choices as the module's SYNTAX clause (syntaxClause): named numbers win over a range,
// a range is an integer's and a size a string's.
ObjectBounds boundsOf(const ObjectAnnotation* annotation, char typeLetter) {
    ObjectBounds bounds;
    const SyntaxRow& syntax = annotatedSyntax(annotation, typeLetter);
    if (syntax.base == SyntaxBase::Counter64) {
        bounds.intervals.push_back({0, 0});
        return bounds;
    }
    if (annotation != nullptr && annotation->enumerationGiven && syntax.namedNumbers) {
        for (const NamedNumber& named : annotation->enumeration)
            bounds.labels.push_back({named.label.c_str(), named.number});
    } else if (std::string_view(syntax.name) == "TruthValue") {
        bounds.labels.assign(std::begin(TruthLabels), std::end(TruthLabels));
    }
    if (!bounds.labels.empty()) {
        ValueInterval outer{bounds.labels[0].value, bounds.labels[0].value};
        for (const ValueLabel& named : bounds.labels) {
            outer.low = std::min(outer.low, named.value);
            outer.high = std::max(outer.high, named.value);
        }
        bounds.intervals.push_back(outer);
    } else if (annotation != nullptr && annotation->range.given &&
               syntax.base != SyntaxBase::String) {
        bounds.intervals = statedIntervals(annotation->range);
    } else if (annotation != nullptr && annotation->size.given &&
               syntax.base == SyntaxBase::String) {
        bounds.intervals = statedIntervals(annotation->size);
    } else if (std::string_view(syntax.name) == "DateAndTime") {
        // SNMPv2-TC gives it SIZE (8 | 11): a length between the two is no date.
        bounds.intervals = {{8, 8}, {11, 11}};
    } else {
        bounds.intervals.push_back({syntax.low, syntax.high});
    }
    if (bounds.intervals.empty())
        bounds.intervals.push_back({syntax.low, syntax.high});
    if (annotation != nullptr)
        addDefault(bounds, *annotation, syntax);
    return bounds;
}

const char* typeConstant(char typeLetter) {
    switch (typeLetter) {
    case 'b':
    case 's':
        return "OCTET_STRING";
    case 'q':
        return "COUNTER64";
    default:
        break;
    }
    return "INTEGER32";
}

struct CNames {
    char upper[ModuleNameBufferSize]; // "ACME_ROUTER_MIB": macros and constants
    char lower[ModuleNameBufferSize]; // "acme_router_mib": types
};

// The module's name in C: hyphens as underscores, in either case.
CNames cNamesOf(const char* moduleName) {
    CNames names{};
    std::size_t length = 0;
    for (; moduleName[length] != '\0' && length + 1 < sizeof names.upper; ++length) {
        const char c = moduleName[length] == '-' ? '_' : moduleName[length];
        names.upper[length] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        names.lower[length] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return names;
}

void putArcs(MibStream& out, const std::vector<std::int32_t>& arcs) {
    const char* separator = "{";
    for (const std::int32_t arc : arcs) {
        putText(out, separator);
        putInteger(out, arc);
        separator = ", ";
    }
    putText(out, "}");
}

// INT32_MIN is not a literal C can write as one; a macro's negative value is bracketed.
void putNumber(MibStream& out, std::int64_t number, bool bracketed = false) {
    if (number == INT32_MIN) {
        putText(out, "INT32_MIN");
    } else if (number < 0 && bracketed) {
        putText(out, "(");
        putInteger(out, number);
        putText(out, ")");
    } else {
        putInteger(out, number);
    }
}

// An object's row: its item and its annotation (null without one). What is written of it is made
// as each part of the header is written, so that a large file's rows stay small.
struct HeaderRow {
    const PlacedEntry* item;
    const ObjectAnnotation* annotation;
};

// A row as the header writes it: its descriptor and what its syntax allows.
struct RowText {
    char descriptor[DescriptorBufferSize];
    ObjectBounds bounds;
};

struct Header {
    const DumpInput& input;
    MibStream& out;
    CNames names;
    bool annotated; // an annotations file was given: the rows carry its ranges and defaults
};

void rowText(const Header& header, const HeaderRow& row, RowText& text) {
    descriptorOf(*header.input.module, *row.item, text.descriptor);
    text.bounds = boundsOf(row.annotation, row.item->letter);
}

void putMacro(Header& header, const char* name, const char* suffix = "") {
    putText(header.out, "#define ");
    putText(header.out, header.names.upper);
    putText(header.out, "_");
    putText(header.out, name);
    putText(header.out, suffix);
    putText(header.out, " ");
}

// A bound as C writes it: SMI's own Integer32 bounds by their names in <stdint.h>.
void putBound(MibStream& out, std::int64_t bound) {
    if (bound == INT32_MIN)
        putText(out, "INT32_MIN");
    else if (bound == INT32_MAX)
        putText(out, "INT32_MAX");
    else
        putInteger(out, bound);
}

// A C string literal of any bytes: the printable ones as they are, the rest (and the characters
// a literal or a trigraph gives a meaning) as three-digit octal escapes.
void putCString(MibStream& out, const std::string& text) {
    putText(out, "\"");
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\' && c != '?') {
            putText(out, &c, 1);
            continue;
        }
        const char escape[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                               static_cast<char>('0' + ((byte >> 3) & 7)),
                               static_cast<char>('0' + (byte & 7))};
        putText(out, escape, sizeof escape);
    }
    putText(out, "\"");
}

const char* accessConstant(const char* access) {
    const std::string_view given(access);
    if (given == "read-write")
        return "_READ_WRITE";
    if (given == "accessible-for-notify")
        return "_ACCESSIBLE_FOR_NOTIFY";
    return "_READ_ONLY";
}

void putOpening(Header& header) {
    MibStream& out = header.out;
    putText(out, "/* ");
    putText(out, header.input.moduleName);
    putText(out,
            " for the agent (generated by travix-dump " TRAVIX_VERSION "): the build node's OID\n"
            " * and every object's descriptor, record number, OID, type, access and bounds, "
            "in OID order.\n");
    if (header.annotated)
        putText(out, " * With the annotations file's ranges, sizes, named numbers, defaults and "
                     "access.\n");
    putText(out, " * Generated from the definition file with the module: change that file, not "
                 "this one. */\n#ifndef ");
    putText(out, header.names.upper);
    putText(out, "_H\n#define ");
    putText(out, header.names.upper);
    putText(out, "_H\n\n#include <stddef.h>\n#include <stdint.h>\n\n#ifdef __cplusplus\n"
                 "extern \"C\" {\n#endif\n\n");
    putMacro(header, "MODULE");
    putText(out, "\"");
    putText(out, header.input.moduleName);
    putText(out, "\"\n\n/* An object's type, by the BER tag that carries its value. */\n");
    putMacro(header, "INTEGER32");
    putText(out, "0x02\n");
    putMacro(header, "OCTET_STRING");
    putText(out, "0x04\n");
    putMacro(header, "COUNTER64");
    putText(out, "0x46\n\n/* An object's MAX-ACCESS. */\n");
    putMacro(header, "READ_ONLY");
    putText(out, "1\n");
    putMacro(header, "READ_WRITE");
    putText(out, "2\n");
    if (header.annotated) {
        putMacro(header, "ACCESSIBLE_FOR_NOTIFY");
        putText(out, "3 /* in notifications only: neither read nor written */\n");
        putText(out, "/* The rows carry ranges and defaults (the fields after enumeration_count). "
                     "*/\n");
        putMacro(header, "ANNOTATED");
        putText(out, "1\n");
    }
    putText(out, "\n");
}

void putBuildNode(Header& header) {
    const DumpModule& module = *header.input.module;
    MibStream& out = header.out;
    const std::vector<std::int32_t> arcs = arcsOf(module, BuildItem);
    char descriptor[DescriptorBufferSize];
    descriptorOf(module, itemAt(module, BuildItem), descriptor);
    putText(out, "/* The build node, the module's identity: every object is below it. */\n");
    putMacro(header, "BUILD_DESCRIPTOR");
    putText(out, "\"");
    putText(out, descriptor);
    putText(out, "\"\n");
    putMacro(header, "BUILD_OID_LENGTH");
    putInteger(out, static_cast<std::int64_t>(arcs.size()));
    putText(out, "\nstatic const uint32_t ");
    putText(out, header.names.upper);
    putText(out, "_BUILD_OID[");
    putText(out, header.names.upper);
    putText(out, "_BUILD_OID_LENGTH] = ");
    putArcs(out, arcs);
    putText(out, ";\n\n");
}

// Each row's index and record number, and the constants of its named numbers, which follow the
// descriptor: ACME_MIB_ifOperStatus_up.
void putRowNames(Header& header, const std::vector<HeaderRow>& rows) {
    MibStream& out = header.out;
    if (rows.empty())
        return;
    putText(out, "/* Each object's row in the table, and its record's number");
    if (header.annotated)
        putText(out, "; its named numbers");
    putText(out, ". */\n");
    RowText text;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const HeaderRow& row = rows[at];
        rowText(header, row, text);
        putMacro(header, text.descriptor);
        putInteger(out, static_cast<std::int64_t>(at));
        putText(out, "\n");
        putMacro(header, text.descriptor, "_NUMBER");
        putNumber(out, row.item->number, true);
        putText(out, "\n");
        for (const ValueLabel& named : text.bounds.labels) {
            const std::string name = std::string(text.descriptor) + "_" + named.label;
            putMacro(header, name.c_str());
            putNumber(out, named.value, true);
            putText(out, "\n");
        }
    }
    putText(out, "\n");
}

void putRowType(Header& header, std::size_t longestOid) {
    MibStream& out = header.out;
    const char* upper = header.names.upper;
    const char* lower = header.names.lower;
    putMacro(header, "MAX_OID_LENGTH");
    putInteger(out, static_cast<std::int64_t>(longestOid));
    putText(out, "\n\n/* An enumeration's label and value. */\nstruct ");
    putText(out, lower);
    putText(out, "_enumeration {\n    const char *label;\n    int32_t value;\n};\n\n");
    if (header.annotated) {
        putText(out, "/* One of the ranges an Integer32 may take, or of the sizes an OCTET STRING "
                     "may have. */\nstruct ");
        putText(out, lower);
        putText(out, "_range {\n    int64_t low;\n    int64_t high;\n};\n\n");
    }
    putText(out, "struct ");
    putText(out, lower);
    putText(out, "_object {\n    const char *descriptor;\n"
                 "    int32_t number; /* the record's number: the agent's own handle */\n"
                 "    uint8_t type;   /* ");
    putText(out, upper);
    putText(out, "_INTEGER32, _OCTET_STRING or _COUNTER64 */\n    uint8_t access; /* ");
    putText(out, upper);
    putText(out, header.annotated ? "_READ_ONLY, _READ_WRITE or _ACCESSIBLE_FOR_NOTIFY */\n"
                                  : "_READ_ONLY or _READ_WRITE */\n");
    putText(out, "    uint16_t oid_length;\n    uint32_t oid[");
    putText(out, upper);
    putText(out,
            "_MAX_OID_LENGTH];\n"
            "    /* An Integer32's range or an OCTET STRING's size: SMI's own bounds unless the\n"
            "     * module states narrower ones; 0 and 0 for a Counter64. */\n"
            "    int64_t low;\n    int64_t high;\n"
            "    /* The values an enumerated Integer32 may take; none (NULL, 0) when any value in "
            "the\n     * range will do. */\n    const struct ");
    putText(out, lower);
    putText(out, "_enumeration *enumerations;\n    size_t enumeration_count;\n");
    if (header.annotated) {
        putText(out, "    /* Where the module states several ranges or sizes, each of them, "
                     "ascending: a value\n     * between two is refused. None (NULL, 0) when "
                     "low..high is the only one. */\n    const struct ");
        putText(out, lower);
        putText(out, "_range *ranges;\n    size_t range_count;\n"
                     "    /* The DEFVAL, when has_default is 1: an Integer32's (an enumeration's "
                     "value) in\n     * default_integer, an OCTET STRING's default_length bytes "
                     "in default_octets. */\n"
                     "    uint8_t has_default;\n    int32_t default_integer;\n"
                     "    const char *default_octets;\n    size_t default_length;\n");
    }
    putText(out, "};\n\n");
}

// The tables the rows point to: each enumeration's labels and each list of several ranges.
// "static const struct acme_port_mib_range ACME_PORT_MIB_sysMotd_RANGES[] = {": one row's table.
void putTableStart(Header& header, const RowText& row, const char* type, const char* table) {
    MibStream& out = header.out;
    putText(out, "static const struct ");
    putText(out, header.names.lower);
    putText(out, "_");
    putText(out, type);
    putText(out, " ");
    putText(out, header.names.upper);
    putText(out, "_");
    putText(out, row.descriptor);
    putText(out, "_");
    putText(out, table);
    putText(out, "[] = {");
}

void putValueTables(Header& header, const std::vector<HeaderRow>& rows) {
    MibStream& out = header.out;
    bool any = false;
    RowText row;
    for (const HeaderRow& object : rows) {
        if (object.annotation == nullptr)
            continue;
        rowText(header, object, row);
        const bool ranges = row.bounds.intervals.size() > 1;
        if (row.bounds.labels.empty() && !ranges)
            continue;
        if (!any)
            putText(out, "/* The named numbers and the ranges the rows point to. */\n");
        any = true;
        if (!row.bounds.labels.empty()) {
            putTableStart(header, row, "enumeration", "ENUMERATIONS");
            const char* separator = "";
            for (const ValueLabel& named : row.bounds.labels) {
                putText(out, separator);
                putText(out, "{\"");
                putText(out, named.label);
                putText(out, "\", ");
                putBound(out, named.value);
                putText(out, "}");
                separator = ", ";
            }
            putText(out, "};\n");
        }
        if (ranges) {
            putTableStart(header, row, "range", "RANGES");
            const char* separator = "";
            for (const ValueInterval& interval : row.bounds.intervals) {
                putText(out, separator);
                putText(out, "{");
                putBound(out, interval.low);
                putText(out, ", ");
                putBound(out, interval.high);
                putText(out, "}");
                separator = ", ";
            }
            putText(out, "};\n");
        }
    }
    if (any)
        putText(out, "\n");
}

// A row's pointer to one of its tables and the table's length, or NULL and 0.
void putTableField(Header& header, const RowText& row, const char* table, std::size_t count) {
    if (count == 0) {
        putText(header.out, ", NULL, 0");
        return;
    }
    putText(header.out, ", ");
    putText(header.out, header.names.upper);
    putText(header.out, "_");
    putText(header.out, row.descriptor);
    putText(header.out, table);
    putText(header.out, ", ");
    putInteger(header.out, static_cast<std::int64_t>(count));
}

void putAnnotatedFields(Header& header, const RowText& row) {
    MibStream& out = header.out;
    const ObjectBounds& bounds = row.bounds;
    const std::size_t ranges = bounds.intervals.size() > 1 ? bounds.intervals.size() : 0;
    putTableField(header, row, "_RANGES", ranges);
    putText(out, bounds.hasDefault ? ", 1, " : ", 0, ");
    if (bounds.defaultText != nullptr) {
        putText(out, "0, ");
        putCString(out, *bounds.defaultText);
        putText(out, ", ");
        putInteger(out, static_cast<std::int64_t>(bounds.defaultText->size()));
    } else {
        putNumber(out, bounds.defaultNumber);
        putText(out, ", NULL, 0");
    }
}

void putRows(Header& header, const std::vector<HeaderRow>& rows,
             const std::vector<HeaderObject>& objects) {
    MibStream& out = header.out;
    const char* upper = header.names.upper;
    putText(out, "/* Every object, in OID order");
    if (rows.empty())
        putText(out, " (none: one empty row, as C has no empty arrays)");
    putText(out, ". */\n");
    putMacro(header, "OBJECT_COUNT");
    putInteger(out, static_cast<std::int64_t>(rows.size()));
    putText(out, "\nstatic const struct ");
    putText(out, header.names.lower);
    putText(out, "_object ");
    putText(out, upper);
    putText(out, "_OBJECTS[");
    if (rows.empty()) {
        putText(out, "1] = {\n    {NULL, 0, 0, 0, 0, {0}, 0, 0, NULL, 0");
        putText(out, header.annotated ? ", NULL, 0, 0, 0, NULL, 0},\n};\n\n" : "},\n};\n\n");
        return;
    }
    putText(out, upper);
    putText(out, "_OBJECT_COUNT] = {\n");
    RowText row;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const HeaderRow& object = rows[at];
        rowText(header, object, row);
        const ObjectBounds& bounds = row.bounds;
        std::int64_t high = bounds.intervals.front().high;
        for (const ValueInterval& interval : bounds.intervals)
            high = std::max(high, interval.high);
        putText(out, "    {\"");
        putText(out, row.descriptor);
        putText(out, "\", ");
        putNumber(out, object.item->number);
        putText(out, ", ");
        putText(out, upper);
        putText(out, "_");
        putText(out, typeConstant(object.item->letter));
        putText(out, ", ");
        putText(out, upper);
        putText(out, accessConstant(accessClause(object.annotation, object.item->letter)));
        putText(out, ", ");
        putInteger(out, static_cast<std::int64_t>(objects[at].arcs.size()));
        putText(out, ", ");
        putArcs(out, objects[at].arcs);
        putText(out, ", ");
        putBound(out, bounds.intervals.front().low);
        putText(out, ", ");
        putBound(out, high);
        putTableField(header, row, "_ENUMERATIONS", bounds.labels.size());
        if (header.annotated)
            putAnnotatedFields(header, row);
        putText(out, "},\n");
    }
    putText(out, "};\n\n");
}

void putClosing(Header& header) {
    putText(header.out, "#ifdef __cplusplus\n}\n#endif\n\n#endif /* ");
    putText(header.out, header.names.upper);
    putText(header.out, "_H */\n");
}

} // namespace

void writeCHeader(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    Header header{input, out, cNamesOf(input.moduleName), input.annotations != nullptr};
    putOpening(header);
    if (module.tree.entries.size() <= BuildItem) {
        putClosing(header);
        return;
    }
    putBuildNode(header);
    std::vector<HeaderObject> objects;
    collectObjects(module, *input.order, BuildItem, objects);
    std::size_t longestOid = arcsOf(module, BuildItem).size();
    std::vector<HeaderRow> rows(objects.size());
    for (std::size_t at = 0; at < objects.size(); ++at) {
        const HeaderObject& object = objects[at];
        longestOid = object.arcs.size() > longestOid ? object.arcs.size() : longestOid;
        const PlacedEntry& item = itemAt(module, object.index);
        rows[at] = HeaderRow{&item, objectAnnotation(input, item)};
    }
    putRowNames(header, rows);
    putRowType(header, longestOid);
    putValueTables(header, rows);
    putRows(header, rows, objects);
    putClosing(header);
}
