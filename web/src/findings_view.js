// The checker's findings as a list beside the editors, the definition file's first, then the
// annotations file's, each named by its file; choosing one goes to its place in its editor.

function plural(count, word) {
  return count + " " + word + (count === 1 ? "" : "s");
}

export function createFindingsView(list, summary, goToPlace) {
  list.addEventListener("click", (event) => {
    const button = event.target.closest("button[data-line]");
    if (button) goToPlace(button.dataset.file, Number(button.dataset.line), Number(button.dataset.column));
  });
  return {
    // `findings`: travix-check's JSON findings, each with `editor` ("definitions" or
    // "annotations") added; `trouble`: what it said besides (a file it could not read), shown as
    // it stands.
    show(findings, trouble) {
      const errors = findings.filter((finding) => finding.severity === "error").length;
      summary.textContent =
        errors + findings.length === 0
          ? "travix-check finds nothing to report."
          : "travix-check: " + plural(errors, "error") + ", " + plural(findings.length - errors, "warning") + ".";
      list.replaceChildren();
      for (const finding of findings) {
        const li = document.createElement("li");
        const button = document.createElement("button");
        button.type = "button";
        button.className = "finding finding-" + finding.severity;
        button.dataset.line = String(finding.line);
        button.dataset.column = String(finding.column);
        button.dataset.severity = finding.severity;
        button.dataset.file = finding.editor;
        const place = document.createElement("span");
        place.className = "finding-place";
        // The annotations file's findings are named by it; the definition file's need no name.
        place.textContent =
          (finding.editor === "annotations" ? finding.file + ":" : "") + finding.line + ":" + finding.column;
        const severity = document.createElement("span");
        severity.className = "finding-severity";
        severity.textContent = finding.severity;
        const message = document.createElement("span");
        message.className = "finding-message";
        message.textContent = finding.message + " [" + finding.check + "]";
        button.append(place, severity, message);
        li.append(button);
        for (const note of finding.notes || []) {
          const noteLine = document.createElement("p");
          noteLine.className = "finding-note";
          noteLine.textContent = "note: " + note.message;
          li.append(noteLine);
        }
        list.append(li);
      }
      if (trouble) {
        const li = document.createElement("li");
        li.className = "finding-trouble";
        li.textContent = trouble;
        list.append(li);
      }
    },
  };
}
