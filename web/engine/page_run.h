// What the page shows of one edit, from one walk of the definition file: travix-check's findings
// (--format=json), travix-dump's module or its refusal, and the OID tree (tree_listing.h), each
// with the annotations file when there is one. The walk's findings are recorded once and told to
// each program's own sink, which shows the ones it shows; the outputs are the native programs'
// bytes.
#pragma once

struct PageFiles {
    const char* definitions;
    const char* findings;     // travix-check's standard output
    const char* checkTrouble; // travix-check's standard error
    const char* module;       // travix-dump's standard output
    const char* dumpTrouble;  // travix-dump's standard error: its findings when it refuses
    const char* tree;
    const char* annotations = nullptr; // the annotations file; null or empty for none
};

// Each part's exit status (-1 when an output file could not be opened; the tree's is 0 when
// written, 1 when the file could not be read to its end) and its time.
struct PageRun {
    int check;
    int dump;
    int tree;
    double walkMs; // the walk, inside the check's time
    double checkMs;
    double dumpMs;
    double treeMs;
};

PageRun runPage(const PageFiles& files);
