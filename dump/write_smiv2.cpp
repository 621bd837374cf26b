// The strict SMIv2 module: MODULE-IDENTITY on the build node, the header chain above it, every
// node and object in travix's order, then the group and the compliance statement.
#include "../check/annotations.h"
#include "annotated_clauses.h"
#include "conformance.h"
#include "formats.h"
#include "module_texts.h"
#include "text_out.h"

#include <cstring>
#include <string>

namespace {

// What writing the module holds besides the output: the descriptor of the parent named last.
// Siblings come together, so a parent's descriptor is mostly made once for all its children.
struct Writing {
    // These references are shared by every put function for the whole module.
    const DumpInput& input;
    const DumpModule& module;
    MibStream& out;
    // This is the index of the entry whose descriptor is cached. NoPlacedEntry means nothing is
    // cached yet.
    std::uint32_t parent;
    // Only parentLength bytes of parentDescriptor are valid, and the buffer is not NUL-terminated.
    std::size_t parentLength;
    char parentDescriptor[DescriptorBufferSize];
};

// Each module's names after a four-blank indent, the line broken before it grows past 72
// columns.
void putImports(Writing& writing) {
    MibStream& out = writing.out;
    putText(out, "IMPORTS");
    for (const ImportList& list : moduleImportLists(writing.input)) {
        // The column starts at 4 because each line of names begins with a four-blank indent.
        std::size_t column = 4;
        putText(out, "\n    ");
        for (std::size_t i = 0; i < list.names.size(); ++i) {
            const std::size_t length = std::strlen(list.names[i]);
            // The 2 counts the ", " that would come before the name. For example, at column 68 a
            // name of length 5 gives 75, which is past 72, so the name starts a new line. The
            // first name never breaks, so a long name can still run past 72.
            if (i > 0 && column + length + 2 > 72) {
                putText(out, ",\n    ");
                column = 4;
            } else if (i > 0) {
                putText(out, ", ");
                column += 2;
            }
            putText(out, list.names[i]);
            column += length;
        }
        // FROM sits on its own line, eight blanks in.
        putText(out, "\n        FROM ");
        putText(out, list.module);
    }
    // The semicolon ends the last list. With no lists the result is "IMPORTS;".
    putText(out, ";\n\n");
}

void putDate(const ModuleDate& date, MibStream& out) {
    char text[32];
    putText(out, "\"");
    putText(out, moduleDateText(date, text));
    putText(out, "\"");
}

// The clause sits on its own line, and the text goes on the next line, quoted and eight blanks in.
// The text is written unchanged.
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
    // Only an entry with no parent gets enterprises. Every other entry names its parent's
    // descriptor.
    if (item.parent == NoPlacedEntry) {
        putText(out, "enterprises");
    } else {
        // The descriptor is remade only when the parent differs from the cached one, so a run of
        // siblings pays for it once.
        if (writing.parent != item.parent) {
            writing.parent = item.parent;
            writing.parentLength = descriptorOf(writing.module, itemAt(writing.module, item.parent),
                                                writing.parentDescriptor);
        }
        // The length is passed because the cached descriptor has no terminating NUL.
        putText(out, writing.parentDescriptor, writing.parentLength);
    }
    putText(out, " ");
    putInteger(out, item.arc);
    putText(out, " }\n");
}

void putRevisions(Writing& writing) {
    MibStream& out = writing.out;
    const Annotations* annotations = writing.input.annotations;
    // With no annotated revisions, one revision uses the build date and the fixed
    // RevisionDescription, as the JSON writer does.
    if (annotations == nullptr || annotations->module.revisions.empty()) {
        putText(out, "    REVISION ");
        putDate(writing.input.date, out);
        putText(out, "\n");
        putQuotedText(out, "DESCRIPTION", RevisionDescription);
        return;
    }
    for (const AnnotatedRevision& revision : annotations->module.revisions) {
        putText(out, "    REVISION ");
        // Annotated revisions carry only a date, so hour and minute are zero.
        putDate(ModuleDate{revision.year, revision.month, revision.day, 0, 0}, out);
        putText(out, "\n");
        putQuotedText(out, "DESCRIPTION", revision.description.text.c_str());
    }
}

void putModuleIdentity(Writing& writing) {
    const DumpModule& module = writing.module;
    MibStream& out = writing.out;
    char description[ModuleTextSize];
    putDescriptor(out, module, itemAt(module, BuildItem));
    // The clauses come in the order the MODULE-IDENTITY macro requires: LAST-UPDATED,
    // ORGANIZATION, CONTACT-INFO, DESCRIPTION, then the REVISIONs.
    putText(out, " MODULE-IDENTITY\n    LAST-UPDATED ");
    putDate(writing.input.date, out);
    putText(out, "\n");
    putQuotedText(out, "ORGANIZATION", organizationText(writing.input));
    putQuotedText(out, "CONTACT-INFO", contactText(writing.input));
    putQuotedText(out, "DESCRIPTION", moduleDescription(writing.input, description));
    putRevisions(writing);
    putText(out, "    ");
    // Writing this value also fills the parent cache for the first children that follow.
    putValue(writing, itemAt(module, BuildItem));
}

const char* statusOf(const ObjectAnnotation* annotation) {
    // A missing annotation or status gives "current". Objects and groups share this rule, so a
    // group holds exactly the objects whose written STATUS fits it.
    return annotation != nullptr && annotation->status.given ? annotation->status.text.c_str()
                                                             : "current";
}

// A node the annotations describe.
void putObjectIdentity(Writing& writing, const PlacedEntry& item, const ObjectAnnotation& node) {
    MibStream& out = writing.out;
    putDescriptor(out, writing.module, item);
    putText(out, " OBJECT-IDENTITY\n    STATUS      ");
    putText(out, statusOf(&node));
    putText(out, "\n");
    putQuotedText(out, "DESCRIPTION", node.description.text.c_str());
    if (node.reference.given)
        putQuotedText(out, "REFERENCE", node.reference.text.c_str());
    putText(out, "    ");
    putValue(writing, item);
}

void putObjectType(Writing& writing, const PlacedEntry& item) {
    MibStream& out = writing.out;
    const ObjectAnnotation* annotation = objectAnnotation(writing.input, item);
    char description[ModuleTextSize];
    putDescriptor(out, writing.module, item);
    // The clauses follow the OBJECT-TYPE order: SYNTAX, UNITS, MAX-ACCESS, STATUS, DESCRIPTION,
    // REFERENCE, DEFVAL. accessClause and defaultClause are also given a null annotation when
    // there is none.
    putText(out, " OBJECT-TYPE\n    SYNTAX      ");
    if (annotation == nullptr) {
        putText(out, syntaxOf(item.letter));
    } else {
        const std::string syntax = syntaxClause(annotation, item.letter);
        putText(out, syntax.data(), syntax.size());
    }
    if (annotation != nullptr && annotation->units.given) {
        putText(out, "\n    UNITS       \"");
        putText(out, annotation->units.text.c_str());
        putText(out, "\"");
    }
    putText(out, "\n    MAX-ACCESS  ");
    putText(out, accessClause(annotation, item.letter));
    putText(out, "\n    STATUS      ");
    putText(out, statusOf(annotation));
    putText(out, "\n");
    putQuotedText(out, "DESCRIPTION",
                  annotation != nullptr && annotation->description.given
                      ? annotation->description.text.c_str()
                      : objectDescription(item, description));
    if (annotation != nullptr && annotation->reference.given)
        putQuotedText(out, "REFERENCE", annotation->reference.text.c_str());
    // An empty clause leaves out DEFVAL. Unlike the JSON writer, an empty quoted string is still
    // written.
    const std::string value = defaultClause(annotation, item.letter);
    if (!value.empty()) {
        putText(out, "    DEFVAL      { ");
        putText(out, value.data(), value.size());
        putText(out, " }\n");
    }
    putText(out, "    ");
    putValue(writing, item);
}

// Each group gathers the objects of its STATUS.
void putGroup(Writing& writing, const PlacedEntry& group) {
    const DumpModule& module = writing.module;
    MibStream& out = writing.out;
    const GroupFilter filter = groupFilter(group);
    putDescriptor(out, module, group);
    putText(out, " OBJECT-GROUP\n    OBJECTS {");
    // The first object is preceded only by a newline and indent, and later ones by a comma as
    // well. A group with no objects is written as an empty pair of braces.
    const char* separator = "\n        ";
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        if (item.kind != PlacedKind::Object ||
            !groupHolds(module, filter, index, statusOf(objectAnnotation(writing.input, item))))
            continue;
        putText(out, separator);
        putDescriptor(out, module, item);
        separator = ",\n        ";
    }
    putText(out, "\n    }\n    STATUS      ");
    putText(out, filter.status);
    putText(out, "\n");
    putQuotedText(out, "DESCRIPTION", groupDescription(group));
    putText(out, "    ");
    putValue(writing, group);
}

// The first compliance statement requires the first group; each later one (for deprecated,
// obsolete or added objects) requires its own group beside it.
void putCompliance(Writing& writing, std::uint32_t index) {
    MibStream& out = writing.out;
    const PlacedEntry& compliance = itemAt(writing.module, index);
    putDescriptor(out, writing.module, compliance);
    putText(out, " MODULE-COMPLIANCE\n    STATUS      ");
    putText(out, statementStatus(compliance));
    putText(out, "\n");
    putQuotedText(out, "DESCRIPTION", complianceDescription(compliance));
    // The module is named by an SMI comment, which fits a compliance statement about the module it
    // is in.
    putText(out, "    MODULE -- this module\n        MANDATORY-GROUPS { ");
    // The empty first separator puts commas only between group names.
    const char* separator = "";
    for (const std::uint32_t group : requiredGroups(writing.module, index)) {
        putText(out, separator);
        putDescriptor(out, writing.module, itemAt(writing.module, group));
        separator = ", ";
    }
    putText(out, " }\n    ");
    putValue(writing, compliance);
}

} // namespace

void writeSmiv2(const DumpInput& input, MibStream& out) {
    const DumpModule& module = *input.module;
    // The cache starts empty, with no parent, length 0 and a zeroed buffer.
    Writing writing{input, module, out, NoPlacedEntry, 0, {}};
    putText(out, input.moduleName);
    putText(out, " DEFINITIONS ::= BEGIN\n\n");
    putImports(writing);
    putModuleIdentity(writing);
    for (std::size_t index = 0; index < module.tree.entries.size(); ++index) {
        const PlacedEntry& item = itemAt(module, index);
        // The build entry has already been written as MODULE-IDENTITY.
        if (index == BuildItem)
            continue;
        // Every definition after the module identity is preceded by a blank line.
        putText(out, "\n");
        switch (item.kind) {
        case PlacedKind::Header:
        case PlacedKind::Node:
        case PlacedKind::Conformance:
            // Only a node the annotations describe becomes OBJECT-IDENTITY. Any other node is
            // written as a bare OBJECT IDENTIFIER value.
            if (const ObjectAnnotation* node = describedNode(input, item)) {
                putObjectIdentity(writing, item, *node);
                break;
            }
            putDescriptor(out, module, item);
            putText(out, " OBJECT IDENTIFIER ");
            putValue(writing, item);
            break;
        case PlacedKind::Object:
            putObjectType(writing, item);
            break;
        case PlacedKind::Group:
            putGroup(writing, item);
            break;
        case PlacedKind::Compliance:
            putCompliance(writing, static_cast<std::uint32_t>(index));
            break;
        }
    }
    putText(out, "\nEND\n");
}
