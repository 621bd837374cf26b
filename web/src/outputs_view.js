// The programs' outputs, each in a tab with a button that saves its bytes exactly as made.

const ShownBytes = 2 * 1024 * 1024; // beyond this a panel shows the start; saving gives all

export function setUpTabs(tabList) {
  const tabs = [...tabList.querySelectorAll("[role=tab]")];
  function select(tab) {
    for (const other of tabs) {
      const chosen = other === tab;
      other.setAttribute("aria-selected", chosen ? "true" : "false");
      other.tabIndex = chosen ? 0 : -1;
      document.getElementById(other.getAttribute("aria-controls")).hidden = !chosen;
    }
  }
  tabList.addEventListener("click", (event) => {
    const tab = event.target.closest("[role=tab]");
    if (tab) select(tab);
  });
  tabList.addEventListener("keydown", (event) => {
    const at = tabs.indexOf(document.activeElement);
    if (at < 0) return;
    const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
    if (step === undefined) return;
    const next = tabs[(at + step + tabs.length) % tabs.length];
    select(next);
    next.focus();
    event.preventDefault();
  });
  select(tabs[0]);
}

// One output: its name, its bytes, a note on it, shown in `text` and saved by `save`.
export function createOutputView({ text, save, label }) {
  let bytes = new Uint8Array(0);
  let fileName = "";
  save.addEventListener("click", () => {
    const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  });
  return {
    show(name, content, note) {
      bytes = content;
      fileName = name;
      save.disabled = content.length === 0;
      save.textContent = "Save " + name;
      label.textContent = note;
      const shown = content.length > ShownBytes ? content.subarray(0, ShownBytes) : content;
      text.textContent =
        new TextDecoder("utf-8").decode(shown) +
        (shown.length < content.length ? "\n\u2026 (the first 2 MB shown; Save gives the whole file)" : "");
    },
    bytes: () => bytes,
    fileName: () => fileName,
  };
}
