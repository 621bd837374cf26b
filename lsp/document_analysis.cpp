// The document's text is walked in memory, as the page walks each edit: the findings are kept as
// values, in the order the walk tells them, beside the placed tree.
#include "document_store.h"

#include "../check/annotation_findings.h"
#include "../check/baseline.h"
#include "../check/render.h"
#include "annotations.h"
#include "document_uri.h"

namespace {

DocumentAnalysis& analysisFor(Renderer& renderer) {
    return *static_cast<DocumentAnalysis*>(renderer.context);
}

void keepFinding(Renderer& renderer, const Finding& finding) {
    analysisFor(renderer).findings.push_back(finding);
}

void keepRemark(Renderer& renderer, const Note& remark) {
    analysisFor(renderer).remarks.push_back(remark);
}

void ignoreRenderer(Renderer&) {}
void ignoreFileEnd(Renderer&, const char*, std::uint64_t) {}

const RenderFormat Keeper{"language-server", false,         ignoreRenderer, keepFinding,
                          keepRemark,        ignoreFileEnd, ignoreRenderer};

// The annotations file read, and held to the tree as travix-check --annotations holds it: only
// when the definitions were read whole, so that no path is called unknown that a full tree lacks.
std::unique_ptr<AnnotationsView> viewAnnotations(const AnnotationsSource& source,
                                                 const DocumentAnalysis& definitions) {
    auto view = std::make_unique<AnnotationsView>();
    view->file.uri = source.uri;
    view->file.path = pathOfUri(source.uri);
    view->file.text = source.text;
    view->file.version = source.version;
    view->file.annotationsFile = true;
    view->open = source.open;
    DocumentAnalysis& analysis = view->analysis;
    analysis.protocolLines = protocolLineStarts(view->file.text);
    analysis.travixLines = travixLineStarts(view->file.text);
    std::vector<AnnotationFinding> found;
    readAnnotations(view->file.text, view->annotations, found);
    if (definitions.result != CheckResult::Read || definitions.tree.full)
        return view;
    checkAnnotations(view->annotations, definitions.tree, found);
    Renderer keeper{&Keeper, nullptr, false, 0, &analysis};
    FindingSink sink{nullptr, view->file.path.c_str(), 0, 0, false, false};
    sink.renderer = &keeper;
    reportAnnotationFindings(sink, view->file.path.c_str(), view->file.text, found);
    // The file's reader counts columns in characters; the documents' places count bytes.
    for (Finding& finding : analysis.findings)
        finding.place = bytePlace(view->file.text, analysis.travixLines, finding.place);
    return view;
}

} // namespace

std::unique_ptr<DocumentAnalysis> analyseText(const std::string& text, const std::string& path,
                                              const Baseline* baseline,
                                              const AnnotationsSource* annotations) {
    auto analysis = std::make_unique<DocumentAnalysis>();
    Renderer keeper{&Keeper, nullptr, false, 0, analysis.get()};
    // Every finding shown, none limited: what travix-check --format=json prints.
    FindingSink sink{nullptr, path.c_str(), 0, 0, false, false};
    sink.renderer = &keeper;
    analysis->result =
        checkDefinitionText(text.data(), text.size(), sink, nullptr, &analysis->tree);
    std::string otherDevice;
    if (baseline != nullptr && analysis->result == CheckResult::Read && !analysis->tree.full)
        compareWithBaseline(baseline->released, baseline->path.c_str(), analysis->tree, sink,
                            otherDevice);
    analysis->protocolLines = protocolLineStarts(text);
    analysis->travixLines = travixLineStarts(text);
    if (annotations != nullptr)
        analysis->annotations = viewAnnotations(*annotations, *analysis);
    return analysis;
}

const DocumentAnalysis& analysisOf(Document& document, const DocumentStore& store) {
    if (document.analysis == nullptr || document.analysedEdit != document.edits) {
        // The old view goes first, so that no two are held at once.
        document.analysis.reset();
        if (document.annotationsFile) {
            // Not walked: what it says is read with the definition file it annotates.
            document.analysis = std::make_unique<DocumentAnalysis>();
            document.analysis->protocolLines = protocolLineStarts(document.text);
            document.analysis->travixLines = travixLineStarts(document.text);
            document.analysedEdit = document.edits;
            return *document.analysis;
        }
        AnnotationsSource annotations;
        const bool annotated = findAnnotationsSource(document, store, annotations);
        document.analysis = analyseText(document.text, document.path, document.baseline,
                                        annotated ? &annotations : nullptr);
        document.analysedEdit = document.edits;
        ++document.walks;
    }
    return *document.analysis;
}
