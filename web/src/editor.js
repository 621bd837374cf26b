// An editor of one of the files (the definition file, the annotations file): line numbers, the
// checker's findings marked on their lines (a gutter sign, the line tinted and the text from the
// finding's column underlined), search, undo.
import { defaultKeymap, history, historyKeymap, insertNewline } from "@codemirror/commands";
import { lintGutter, setDiagnostics } from "@codemirror/lint";
import { highlightSelectionMatches, search, searchKeymap } from "@codemirror/search";
import { Compartment, EditorSelection, EditorState, RangeSetBuilder, StateEffect, StateField } from "@codemirror/state";
import {
  Decoration,
  EditorView,
  drawSelection,
  highlightActiveLine,
  highlightSpecialChars,
  keymap,
  lineNumbers,
} from "@codemirror/view";

const setFindingLines = StateEffect.define();

// A class and the finding's line number on each line with a finding: what a reader (or a test)
// sees marked, whichever line the view has drawn.
const findingLines = StateField.define({
  create: () => Decoration.none,
  update(lines, transaction) {
    lines = lines.map(transaction.changes);
    for (const effect of transaction.effects) if (effect.is(setFindingLines)) lines = effect.value;
    return lines;
  },
  provide: (field) => EditorView.decorations.from(field),
});

const darkTheme = new Compartment();
const prefersDark = window.matchMedia ? window.matchMedia("(prefers-color-scheme: dark)") : null;

// The place in the document of byte column `column` (from 1) of `line`: the line's text counts
// UTF-16 units, the programs count bytes. A column past the line's end gives the end.
function placeOfByteColumn(line, column) {
  let bytes = 1;
  let at = 0;
  const encoder = new TextEncoder();
  while (at < line.text.length && bytes < column) {
    const codePoint = line.text.codePointAt(at);
    const units = codePoint > 0xffff ? 2 : 1;
    bytes += encoder.encode(line.text.slice(at, at + units)).length;
    at += units;
  }
  return line.from + at;
}

export function createEditor(parent, onChange, label, attributes = {}) {
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: "",
      extensions: [
        // travix counts lines by line feeds alone; a carriage return stays in the text, shown.
        EditorState.lineSeparator.of("\n"),
        lineNumbers(),
        lintGutter(),
        highlightSpecialChars(),
        history(),
        drawSelection(),
        highlightActiveLine(),
        search({ top: true }),
        highlightSelectionMatches(),
        findingLines,
        // Enter starts a bare line: blanks at a line's start are the file's, never the editor's.
        // Tab is left to move the focus on, so the keyboard can leave the editor.
        keymap.of([{ key: "Enter", run: insertNewline }, ...defaultKeymap, ...historyKeymap, ...searchKeymap]),
        EditorView.contentAttributes.of({ "aria-label": label, ...attributes }),
        // A file dropped on an editor is opened by the page, as one dropped anywhere else; the
        // editor would add its text where it fell.
        EditorView.domEventHandlers({
          drop: (event) => Boolean(event.dataTransfer && event.dataTransfer.files.length > 0),
        }),
        darkTheme.of(EditorView.darkTheme.of(prefersDark ? prefersDark.matches : false)),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onChange();
        }),
      ],
    }),
  });
  if (prefersDark) {
    prefersDark.addEventListener("change", () =>
      view.dispatch({ effects: darkTheme.reconfigure(EditorView.darkTheme.of(prefersDark.matches)) }),
    );
  }
  return view;
}

export function replaceText(view, text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, selection: { anchor: 0 } });
}

// Marks `findings` ({line, column, severity, message, check}) on their lines.
export function showFindings(view, findings) {
  const doc = view.state.doc;
  const diagnostics = [];
  const lines = new Map();
  for (const finding of findings) {
    if (finding.line < 1 || finding.line > doc.lines) continue;
    const line = doc.line(finding.line);
    const from = placeOfByteColumn(line, finding.column);
    diagnostics.push({
      from,
      to: Math.max(from, line.to),
      severity: finding.severity === "error" ? "error" : "warning",
      message: finding.message + " [" + finding.check + "]",
    });
    const worst = lines.get(finding.line);
    if (worst !== "error") lines.set(finding.line, finding.severity);
  }
  const builder = new RangeSetBuilder();
  for (const lineNumber of [...lines.keys()].sort((a, b) => a - b)) {
    const severity = lines.get(lineNumber);
    builder.add(
      doc.line(lineNumber).from,
      doc.line(lineNumber).from,
      Decoration.line({
        attributes: {
          class: "travix-finding-" + severity,
          "data-finding-line": String(lineNumber),
          "data-finding-severity": severity,
        },
      }),
    );
  }
  view.dispatch(setDiagnostics(view.state, diagnostics));
  view.dispatch({ effects: setFindingLines.of(builder.finish()) });
}

// Puts the cursor at `column` (bytes, from 1) of line `lineNumber` and shows it.
export function goToLine(view, lineNumber, column = 1) {
  const doc = view.state.doc;
  const line = doc.line(Math.max(1, Math.min(lineNumber, doc.lines)));
  const at = placeOfByteColumn(line, column);
  view.dispatch({
    selection: EditorSelection.cursor(at),
    effects: EditorView.scrollIntoView(at, { y: "center" }),
  });
  view.focus();
}

export function lineText(view, lineNumber) {
  const doc = view.state.doc;
  return lineNumber >= 1 && lineNumber <= doc.lines ? doc.line(lineNumber).text : "";
}
