// The document's text is walked in memory, as the page walks each edit: the findings are kept as
// values, in the order the walk tells them, beside the placed tree.
#include "document_store.h"

#include "../check/baseline.h"
#include "../check/render.h"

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

} // namespace

std::unique_ptr<DocumentAnalysis> analyseText(const std::string& text, const std::string& path,
                                              const Baseline* baseline) {
    auto analysis = std::make_unique<DocumentAnalysis>();
    Renderer keeper{&Keeper, nullptr, false, 0, analysis.get()};
    // Every finding shown, none limited: what travix-check --format=json prints.
    FindingSink sink{nullptr, path.c_str(), 0, 0, false, false};
    sink.renderer = &keeper;
    const WalkObserver collector = placedTreeCollector(analysis->tree);
    analysis->result = checkDefinitionText(text.data(), text.size(), sink, nullptr, &collector);
    std::string otherDevice;
    if (baseline != nullptr && analysis->result == CheckResult::Read && !analysis->tree.full)
        compareWithBaseline(baseline->released, baseline->path.c_str(), analysis->tree, sink,
                            otherDevice);
    analysis->protocolLines = protocolLineStarts(text);
    analysis->travixLines = travixLineStarts(text);
    return analysis;
}

const DocumentAnalysis& analysisOf(Document& document) {
    if (document.analysis == nullptr || document.analysedEdit != document.edits) {
        // The old view goes first, so that no two are held at once.
        document.analysis.reset();
        document.analysis = analyseText(document.text, document.path, document.baseline);
        document.analysedEdit = document.edits;
        ++document.walks;
    }
    return *document.analysis;
}
