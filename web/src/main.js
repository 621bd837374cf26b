// The page: a definition file in the editor, run through travix, travix-check and travix-dump in a
// worker whenever it changes, with the findings marked, the outputs to read and save, and the tree.
import { createEngineClient } from "./engine_client.js";
import { createEditor, goToLine, lineText, replaceText, showFindings } from "./editor.js";
import { createFindingsView } from "./findings_view.js";
import { describeSize, MaxInputBytes, mibNameFor, readChosenFile, textTrouble, tooLarge } from "./input_files.js";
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
let settingText = false; // the editor's text is being replaced by the page, not typed
let typingTimer = 0;

function say(message, kind = "info") {
  const notice = byId("notice");
  notice.textContent = message;
  notice.dataset.kind = kind;
  notice.hidden = message === "";
}

const editor = createEditor(byId("editor"), () => {
  if (settingText) return;
  // Typed: the text is the file now, as UTF-8.
  clearTimeout(typingTimer);
  typingTimer = setTimeout(() => {
    const text = editor.state.doc.toString();
    const bytes = new TextEncoder().encode(text);
    if (bytes.length > MaxInputBytes) {
      say(tooLarge("The text", bytes.length), "error");
      return;
    }
    say("");
    submit({ name: input.name, bytes, modified: Date.now() });
  }, TypingPauseMs);
});

const findingsView = createFindingsView(byId("findings"), byId("findings-summary"), (line, column) => goToLine(editor, line, column));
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
  findingsView.show(findings, result.check.trouble);
  showFindings(editor, findings);

  const moduleText = new TextDecoder().decode(result.dump.module.subarray(0, 200));
  const moduleName = (moduleText.match(/^(\S+) DEFINITIONS/m) || [null, base])[1];
  if (result.dump.status === 0) {
    moduleView.show(moduleName + ".txt", result.dump.module, "travix-dump " + request.name + ": a strict SMIv2 module");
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
  byId("status").textContent =
    request.name + " (" + describeSize(request.bytes.length) + "): converted, checked and drawn in " + Math.round(shownAt - request.sentAt) + " ms";
  page.lastRun = {
    id: result.id,
    name: request.name,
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

function submit(next) {
  input = next;
  byId("status").textContent = "Working on " + next.name + "\u2026";
  engine.submit({ ...next, mibName: mibNameFor(next.name), submittedAt: performance.now() });
}

// Shows a file's bytes in the editor and runs the programs on those bytes as they are.
function load(name, bytes, modified) {
  const trouble = textTrouble(bytes);
  say(trouble === "" ? "" : name + " " + trouble + ": the editor shows it as best it can, and the results are made from its bytes as they are until you edit it.", "warning");
  settingText = true;
  replaceText(editor, new TextDecoder("utf-8").decode(bytes));
  settingText = false;
  clearTimeout(typingTimer);
  byId("file-name").textContent = name;
  submit({ name, bytes, modified });
}

async function loadChosen(file) {
  if (!file) return;
  const chosen = await readChosenFile(file);
  if (chosen.refused) {
    say(chosen.refused, "error");
    return;
  }
  load(chosen.name, chosen.bytes, chosen.modified);
}

byId("file-input").addEventListener("change", (event) => {
  loadChosen(event.target.files[0]);
  event.target.value = "";
});
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dropping");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dropping");
  const files = event.dataTransfer ? event.dataTransfer.files : [];
  if (files.length > 1) say("Only the first of the " + files.length + " files dropped is shown.", "info");
  loadChosen(files[0]);
});

const example = byId("travix-example");
load(example.dataset.name, new TextEncoder().encode(example.textContent), Date.now());
