// The page: a definition file and its annotations file in two editors, run through travix,
// travix-check and travix-dump in a worker whenever either changes, with the findings marked in
// the editor of their file, the outputs to read and save, and the tree.
import { createEngineClient } from "./engine_client.js";
import { createEditor, goToLine, lineText, replaceText, showFindings } from "./editor.js";
import { createFindingsView } from "./findings_view.js";
import {
  annotationsNameFor,
  describeSize,
  isAnnotationsName,
  MaxInputBytes,
  mibNameFor,
  readChosenFile,
  textTrouble,
  tooLarge,
} from "./input_files.js";
import { createOutputView, setUpTabs } from "./outputs_view.js";
import { createTreeView } from "./tree_view.js";

const TypingPauseMs = 150;
const byId = (id) => document.getElementById(id);

const page = {
  runsShown: 0,
  lastRun: null, // { id, name, submittedAt, shownAt, engine milliseconds by program }
};
window.travixPage = page; // read by the page's tests

let input = { name: "definition.def", bytes: new Uint8Array(0), modified: Date.now() };
// The annotations file: `name` null until a file is opened (typed text is named after the
// definition file); `example` while it holds the example's annotations, unedited, which belong to
// the example and go when another definition file is opened. No bytes: no annotations.
let annotations = { name: null, bytes: new Uint8Array(0), example: false };
let settingText = false; // an editor's text is being replaced by the page, not typed
let typingTimer = 0;
const typed = { definitions: false, annotations: false };

function say(message, kind = "info") {
  const notice = byId("notice");
  notice.textContent = message;
  notice.dataset.kind = kind;
  notice.hidden = message === "";
}

// Typed: after a pause, the text of each editor typed in is its file now, as UTF-8.
function typedIn(which) {
  if (settingText) return;
  typed[which] = true;
  clearTimeout(typingTimer);
  typingTimer = setTimeout(takeTypedText, TypingPauseMs);
}

function takeTypedText() {
  const next = { definitions: input, annotations };
  for (const which of ["definitions", "annotations"]) {
    if (!typed[which]) continue;
    const view = which === "definitions" ? editor : annotationsEditor;
    const bytes = new TextEncoder().encode(view.state.doc.toString());
    if (bytes.length > MaxInputBytes) {
      say(tooLarge(which === "definitions" ? "The text" : "The annotations", bytes.length,
        which === "definitions" ? "definition files" : "annotations files"), "error");
      return;
    }
    next[which] = { ...next[which], bytes, modified: Date.now(), example: false };
  }
  typed.definitions = typed.annotations = false;
  say("");
  annotations = next.annotations;
  submit(next.definitions);
}

const editor = createEditor(byId("editor"), () => typedIn("definitions"), "Definition file");
const annotationsEditor = createEditor(byId("annotations-editor"), () => typedIn("annotations"), "Annotations file", {
  "aria-describedby": "annotations-about",
});

const editors = { definitions: editor, annotations: annotationsEditor };
const findingsView = createFindingsView(byId("findings"), byId("findings-summary"), (which, line, column) =>
  goToLine(editors[which] || editor, line, column),
);
const mibView = createOutputView({ text: byId("mib-text"), save: byId("mib-save"), label: byId("mib-label") });
const consoleView = createOutputView({ text: byId("console-text"), save: byId("console-save"), label: byId("console-label") });
const moduleView = createOutputView({ text: byId("module-text"), save: byId("module-save"), label: byId("module-label") });
const treeView = createTreeView(
  { tree: byId("tree"), search: byId("tree-search"), matches: byId("tree-matches"), hover: byId("tree-hover") },
  { lineText: (line) => lineText(editor, line), goToLine: (line) => goToLine(editor, line) },
);
byId("tree-open-all").addEventListener("click", () => treeView.openAll(true));
byId("tree-close-all").addEventListener("click", () => treeView.openAll(false));
setUpTabs(byId("output-tabs"));
page.editor = editor;
page.annotationsEditor = annotationsEditor;
page.outputs = { mib: mibView, console: consoleView, module: moduleView };

function parseJson(text, what) {
  try {
    return JSON.parse(text);
  } catch (broken) {
    say("The page could not read " + what + ": " + broken.message, "error");
    return null;
  }
}

// How much of the file the tree shows: travix's MIB holds nothing placed after the line where
// travix stops, so a tree cut there says so.
function treeCountText(listing, status) {
  if (status !== 0) return "The tree could not be listed: the file could not be read to its end.";
  const count = listing.items.length + " nodes and objects";
  if (listing.complete === false && listing.items.length > 0 && listing.stop) {
    return count + ", cut short: travix stops at line " + listing.stop.line + ", and the " + listing.leftOut +
      " placed after it are not in its MIB";
  }
  if (listing.items.length === 0) return "No node placed: the header records are not complete.";
  return count;
}

function showResult(result, request) {
  const base = request.mibName.replace(/\.mib$/, "");
  mibView.show(request.mibName, result.convert.mib, "travix " + request.name + " " + request.mibName);
  consoleView.show(base + "-console.txt", result.convert.console, "What travix prints on the console");

  const findings = parseJson(result.check.findings || "[]", "travix-check's findings") || [];
  for (const finding of findings) {
    const inAnnotations = result.annotationsPath !== null && finding.file === result.annotationsPath;
    finding.editor = inAnnotations ? "annotations" : "definitions";
  }
  findingsView.show(findings, result.check.trouble);
  showFindings(editor, findings.filter((finding) => finding.editor === "definitions"));
  showFindings(annotationsEditor, findings.filter((finding) => finding.editor === "annotations"));
  const command = request.annotations ? "travix-dump --annotations " + request.annotations.name + " " : "travix-dump ";

  const moduleText = new TextDecoder().decode(result.dump.module.subarray(0, 200));
  const moduleName = (moduleText.match(/^(\S+) DEFINITIONS/m) || [null, base])[1];
  if (result.dump.status === 0) {
    moduleView.show(moduleName + ".txt", result.dump.module, command + request.name + ": a strict SMIv2 module");
  } else {
    moduleView.show(
      moduleName + ".txt",
      new TextEncoder().encode(result.dump.trouble),
      "travix-dump refuses this file (exit status " + result.dump.status + "): it writes a module only for a file without errors",
    );
    byId("module-save").disabled = true;
  }

  const listing = parseJson(result.tree.listing || '{"items": []}', "the tree");
  if (listing) {
    treeView.show(listing);
    byId("tree-count").textContent = treeCountText(listing, result.tree.status);
  }

  const shownAt = performance.now();
  // The walk is timed inside travix-check's run, which walks first; the others use its record.
  const engine = result.convert.milliseconds + result.walk.all;
  const annotated = request.annotations
    ? " with " + request.annotations.name + " (" + describeSize(request.annotations.bytes.length) + ")"
    : "";
  byId("status").textContent =
    request.name + " (" + describeSize(request.bytes.length) + ")" + annotated + ": converted, checked and drawn in " +
    Math.round(shownAt - request.sentAt) + " ms";
  page.lastAnnotations = request.annotations; // { name, bytes } the programs were given, or null
  page.lastRun = {
    id: result.id,
    name: request.name,
    annotations: request.annotations ? request.annotations.name : null,
    submittedAt: request.submittedAt,
    shownAt,
    engineMs: {
      travix: result.convert.milliseconds,
      walk: result.walk.milliseconds,
      check: result.check.milliseconds,
      dump: result.dump.milliseconds,
      tree: result.tree.milliseconds,
      all: engine,
    },
  };
  countRunShown();
}

function showFailure(message) {
  say(message + " Edit the file to try again.", "error");
  byId("status").textContent = "Stopped.";
  countRunShown();
}

// The page's tests wait on this count, whether a run gave results or failed.
function countRunShown() {
  page.runsShown += 1;
  document.body.dataset.runsShown = String(page.runsShown);
}

const engine = createEngineClient(byId("travix-engine").textContent, showResult, showFailure);

// The annotations the programs are given with the definition file: none when the editor is empty.
function annotationsRequest() {
  if (annotations.bytes.length === 0) return null;
  return { name: annotations.name || annotationsNameFor(input.name), bytes: annotations.bytes };
}

function showAnnotationsName() {
  byId("annotations-name").textContent =
    annotations.bytes.length === 0 ? "(none: empty)" : annotations.name || annotationsNameFor(input.name);
}

function submit(next) {
  input = next;
  showAnnotationsName();
  byId("status").textContent = "Working on " + next.name + "\u2026";
  engine.submit({
    ...next,
    mibName: mibNameFor(next.name),
    annotations: annotationsRequest(),
    submittedAt: performance.now(),
  });
}

function setText(view, bytes) {
  settingText = true;
  replaceText(view, new TextDecoder("utf-8").decode(bytes));
  settingText = false;
}

// What the page says of a file whose bytes are not plain text.
function textNotice(name, bytes) {
  const trouble = textTrouble(bytes);
  return trouble === ""
    ? ""
    : name + " " + trouble + ": the editor shows it as best it can, and the results are made from its bytes as they are until you edit it.";
}

// Shows the files' bytes in their editors and runs the programs on those bytes as they are: a
// definition file, an annotations file, or both; either may be null.
function load(definitions, annotationsFile, example = false) {
  const notices = [];
  clearTimeout(typingTimer);
  typed.definitions = typed.annotations = false;
  if (annotationsFile) {
    notices.push(textNotice(annotationsFile.name, annotationsFile.bytes));
    annotations = { name: annotationsFile.name, bytes: annotationsFile.bytes, example };
    setText(annotationsEditor, annotationsFile.bytes);
  } else if (definitions && annotations.example) {
    annotations = { name: null, bytes: new Uint8Array(0), example: false };
    setText(annotationsEditor, annotations.bytes);
  }
  let next = input;
  if (definitions) {
    notices.unshift(textNotice(definitions.name, definitions.bytes));
    setText(editor, definitions.bytes);
    byId("file-name").textContent = definitions.name;
    next = definitions;
  }
  say(notices.filter((notice) => notice !== "").join(" "), "warning");
  submit(next);
}

async function loadChosen(definitionFile, annotationsFile) {
  const [definitions, annotated] = await Promise.all([
    definitionFile ? readChosenFile(definitionFile, "definition files") : null,
    annotationsFile ? readChosenFile(annotationsFile, "annotations files") : null,
  ]);
  const refused = [definitions, annotated].filter((chosen) => chosen && chosen.refused);
  if (refused.length > 0) {
    say(refused.map((chosen) => chosen.refused).join(" "), "error");
    return;
  }
  if (definitions || annotated) load(definitions, annotated);
}

byId("file-input").addEventListener("change", (event) => {
  loadChosen(event.target.files[0], null);
  event.target.value = "";
});
byId("annotations-input").addEventListener("change", (event) => {
  loadChosen(null, event.target.files[0]);
  event.target.value = "";
});
byId("annotations-clear").addEventListener("click", () => {
  load(null, { name: annotations.name, bytes: new Uint8Array(0) });
  annotationsEditor.focus();
});
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  const files = event.dataTransfer ? [...event.dataTransfer.files] : [];
  // A .toml file, or a file dropped on the annotations editor, is the annotations file.
  const onAnnotations = event.target instanceof Node && byId("annotations-pane").contains(event.target);
  const annotationsFile = files.find((file) => isAnnotationsName(file.name)) || (onAnnotations ? files[0] : undefined);
  const definitionFile = files.find((file) => file !== annotationsFile);
  const taken = (annotationsFile ? 1 : 0) + (definitionFile ? 1 : 0);
  if (files.length > taken) {
    say("Of the " + files.length + " files dropped, the page takes one definition file and one annotations file (.toml).", "info");
  }
  loadChosen(definitionFile, annotationsFile);
});

const example = byId("travix-example");
const exampleAnnotations = byId("travix-example-annotations");
const encoder = new TextEncoder();
load(
  { name: example.dataset.name, bytes: encoder.encode(example.textContent), modified: Date.now() },
  { name: exampleAnnotations.dataset.name, bytes: encoder.encode(exampleAnnotations.textContent) },
  true,
);
