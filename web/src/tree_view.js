// The OID tree: nodes and objects with their arcs, types and OIDs, opened and closed by mouse or
// keyboard; children are drawn when their node is first opened, so large trees stay quick. Beside
// an object's arc stands the number its record ends with, which users take for the arc: travix
// reads it and does not use it. Under an annotated object stands what the strict module says of it
// (its SYNTAX, access, units and description); under a described node, its description.

const OpenAllLimit = 600; // trees up to this many items start fully open
const MatchLimit = 200;

function arcOf(oid) {
  return oid.slice(oid.lastIndexOf(".") + 1);
}

export function createTreeView(elements, callbacks) {
  const { tree, search, matches, hover } = elements;
  let items = [];
  let children = [];
  let rows = []; // the row drawn for each item, once drawn

  function describe(index) {
    const [, line, letter, syntax, name, oid, number, annotated] = items[index];
    return { line, letter, syntax, name, oid, number, annotated, object: letter !== "" };
  }

  function makeRow(index) {
    const item = describe(index);
    const li = document.createElement("li");
    li.setAttribute("role", "treeitem");
    li.dataset.index = String(index);
    const row = document.createElement("div");
    row.className = "tree-row " + (item.object ? "tree-object" : "tree-node");
    row.tabIndex = -1;
    row.dataset.oid = item.oid;
    row.dataset.name = item.name;
    row.dataset.line = String(item.line);
    const toggle = document.createElement("span");
    toggle.className = "tree-toggle";
    toggle.setAttribute("aria-hidden", "true");
    const arc = document.createElement("span");
    arc.className = "tree-arc";
    arc.textContent = arcOf(item.oid);
    arc.title = "Arc " + arc.textContent + ": the last number of the OID, the place under its parent";
    row.append(toggle, arc);
    if (item.object) {
      const number = document.createElement("span");
      number.className = "tree-record-number";
      number.textContent = "record says " + item.number;
      number.title =
        "The number written in the record (line " + item.line + "). travix does not use it: " +
        "the arc comes from the order of the records under the same parent.";
      row.append(number);
    }
    const name = document.createElement("span");
    name.className = "tree-name";
    name.textContent = item.name;
    row.append(name);
    if (item.object) {
      const type = document.createElement("span");
      type.className = "tree-type";
      type.textContent = item.syntax + " (" + item.letter + ")";
      row.append(type);
    }
    const oid = document.createElement("span");
    oid.className = "tree-oid";
    oid.textContent = item.oid;
    row.append(oid);
    if (item.annotated) row.append(...annotatedParts(item.annotated));
    li.append(row);
    if (children[index].length > 0) {
      li.setAttribute("aria-expanded", "false");
      toggle.textContent = "\u25B8";
    }
    rows[index] = li;
    return li;
  }

  // The annotations file's words, each part its own element so that it reads (and is found) alone.
  function annotatedParts(annotated) {
    const parts = [];
    if (annotated.syntax !== undefined) {
      const clauses = document.createElement("span");
      clauses.className = "tree-annotated";
      clauses.title = "What the strict module says of it, from the annotations file";
      for (const [key, text] of [
        ["syntax", annotated.syntax],
        ["access", annotated.access],
        ["units", annotated.units],
      ]) {
        if (text === undefined) continue;
        const part = document.createElement("span");
        part.className = "tree-annotated-" + key;
        part.textContent = key === "units" ? "units " + text : text;
        clauses.append(part);
      }
      parts.push(clauses);
    }
    if (annotated.description !== undefined) {
      const description = document.createElement("span");
      description.className = "tree-description";
      description.textContent = annotated.description;
      parts.push(description);
    }
    return parts;
  }

  function drawChildren(li) {
    const index = Number(li.dataset.index);
    if (li.querySelector(":scope > ul")) return;
    const group = document.createElement("ul");
    group.setAttribute("role", "group");
    for (const child of children[index]) group.append(makeRow(child));
    li.append(group);
  }

  function setOpen(li, open) {
    if (!li.hasAttribute("aria-expanded")) return;
    if (open) drawChildren(li);
    li.setAttribute("aria-expanded", open ? "true" : "false");
    li.querySelector(":scope > .tree-row > .tree-toggle").textContent = open ? "\u25BE" : "\u25B8";
  }

  function openAll(open) {
    const stack = [...tree.querySelectorAll(":scope > li")];
    while (stack.length > 0) {
      const li = stack.pop();
      setOpen(li, open);
      if (open) stack.push(...li.querySelectorAll(":scope > ul > li"));
    }
  }

  // Draws and opens the way down to the item, and gives it the focus.
  function reveal(index) {
    const way = [];
    for (let at = index; at >= 0; at = items[at][0]) way.unshift(at);
    for (const at of way.slice(0, -1)) setOpen(rows[at], true);
    const row = rows[index].querySelector(":scope > .tree-row");
    focusRow(row);
    row.scrollIntoView({ block: "center" });
  }

  function visibleRows() {
    return [...tree.querySelectorAll(".tree-row")].filter((row) => row.offsetParent !== null);
  }

  function focusRow(row) {
    for (const other of tree.querySelectorAll(".tree-row[tabindex='0']")) other.tabIndex = -1;
    row.tabIndex = 0;
    row.focus();
    showHover(row);
  }

  function showHover(row) {
    const line = Number(row.dataset.line);
    const text = callbacks.lineText(line);
    hover.textContent = "Line " + line + ": " + text;
    hover.hidden = false;
  }

  tree.addEventListener("click", (event) => {
    const row = event.target.closest(".tree-row");
    if (!row) return;
    const li = row.parentElement;
    if (event.target.classList.contains("tree-toggle") || !row.classList.contains("tree-object")) {
      setOpen(li, li.getAttribute("aria-expanded") !== "true");
    }
    focusRow(row);
    if (row.classList.contains("tree-object") && !event.target.classList.contains("tree-toggle"))
      callbacks.goToLine(Number(row.dataset.line));
  });
  tree.addEventListener("mouseover", (event) => {
    const row = event.target.closest(".tree-row");
    if (row) showHover(row);
  });
  tree.addEventListener("keydown", (event) => {
    const row = event.target.closest(".tree-row");
    if (!row) return;
    const li = row.parentElement;
    const visible = visibleRows();
    const at = visible.indexOf(row);
    const open = li.getAttribute("aria-expanded");
    let handled = true;
    if (event.key === "ArrowDown" && at + 1 < visible.length) focusRow(visible[at + 1]);
    else if (event.key === "ArrowUp" && at > 0) focusRow(visible[at - 1]);
    else if (event.key === "Home" && visible.length > 0) focusRow(visible[0]);
    else if (event.key === "End" && visible.length > 0) focusRow(visible[visible.length - 1]);
    else if (event.key === "ArrowRight" && open === "false") setOpen(li, true);
    else if (event.key === "ArrowLeft" && open === "true") setOpen(li, false);
    else if (event.key === "ArrowLeft" && li.parentElement.closest("li"))
      focusRow(li.parentElement.closest("li").querySelector(":scope > .tree-row"));
    else if (event.key === "Enter") callbacks.goToLine(Number(row.dataset.line));
    else handled = false;
    if (handled) event.preventDefault();
  });

  search.addEventListener("input", () => findMatches());

  function findMatches() {
    const query = search.value.trim().toLowerCase();
    matches.replaceChildren();
    matches.hidden = query === "";
    if (query === "") return;
    let found = 0;
    for (let index = 0; index < items.length; ++index) {
      const { name, oid } = describe(index);
      if (!name.toLowerCase().includes(query) && !oid.includes(query)) continue;
      if (++found > MatchLimit) continue;
      const button = document.createElement("button");
      button.type = "button";
      button.className = "tree-match";
      button.textContent = name + "  " + oid;
      button.addEventListener("click", () => reveal(index));
      const li = document.createElement("li");
      li.append(button);
      matches.append(li);
    }
    const summary = document.createElement("li");
    summary.className = "tree-match-count";
    summary.textContent =
      found === 0 ? "No match" : found > MatchLimit ? found + " matches; the first " + MatchLimit + " shown" : found + (found === 1 ? " match" : " matches");
    matches.prepend(summary);
  }

  return {
    // Draws the tree from the engine's listing (tree_listing.h).
    show(listing) {
      items = listing.items;
      children = items.map(() => []);
      rows = new Array(items.length);
      const roots = [];
      items.forEach((item, index) => (item[0] < 0 ? roots : children[item[0]]).push(index));
      tree.replaceChildren(...roots.map(makeRow));
      if (items.length <= OpenAllLimit) openAll(true);
      else {
        // The four header nodes: enterprise, unit, version and build.
        let at = roots[0];
        for (let depth = 0; depth < 4 && at !== undefined; ++depth, at = children[at][0]) setOpen(rows[at], true);
      }
      const first = tree.querySelector(".tree-row");
      if (first) first.tabIndex = 0;
      hover.hidden = true;
      findMatches();
    },
    openAll,
    count: () => items.length,
  };
}
