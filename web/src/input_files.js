// What the page accepts as a definition file or an annotations file, and how it names the files
// the programs see.

export const MaxInputBytes = 8 * 1024 * 1024;

// A name the in-memory file system can hold as one file: no folders, no NUL.
export function definitionName(name) {
  const base = String(name || "").split(/[\\/]/).pop().replace(/\0/g, "_");
  return base === "" || base === "." || base === ".." ? "definition.def" : base;
}

// The MIB's name, as a user would give it on the command line: the extension replaced by .mib.
export function mibNameFor(name) {
  const dot = name.lastIndexOf(".");
  const mib = (dot > 0 ? name.slice(0, dot) : name) + ".mib";
  return mib === name ? name + ".mib" : mib;
}

// The name typed annotations take: the definition file's, its extension replaced by .toml.
export function annotationsNameFor(name) {
  const dot = name.lastIndexOf(".");
  const toml = (dot > 0 ? name.slice(0, dot) : name) + ".toml";
  return toml === name ? name + ".toml" : toml;
}

export function describeSize(bytes) {
  if (bytes < 1024) return bytes + " bytes";
  if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + " KB";
  return (bytes / (1024 * 1024)).toFixed(1) + " MB";
}

// An annotations file is TOML; any other file dropped or opened is taken as a definition file.
export function isAnnotationsName(name) {
  return /\.toml$/i.test(name);
}

// What the page says of `what` (a file's name, or "The text") when it is over MaxInputBytes.
export function tooLarge(what, bytes, kind = "definition files") {
  return (
    what + " is " + describeSize(bytes) + "; the page takes " + kind + " up to " +
    describeSize(MaxInputBytes) + ". Convert larger files with the travix programs."
  );
}

// Why the bytes are not plain UTF-8 text, or "" when they are.
export function textTrouble(bytes) {
  const nul = bytes.indexOf(0);
  if (nul >= 0)
    return "holds NUL bytes (the first at byte " + (nul + 1) + "), so it is likely not a text file";
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch (notUtf8) {
    return "is not UTF-8 text";
  }
  return "";
}

// Reads a File the user chose or dropped: { name, bytes, modified } or { refused: message }.
export async function readChosenFile(file, kind) {
  const name = definitionName(file.name);
  if (file.size > MaxInputBytes) return { refused: tooLarge(name, file.size, kind) };
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const modified = Number.isFinite(file.lastModified) ? file.lastModified : Date.now();
    return { name, bytes, modified };
  } catch (unreadable) {
    return { refused: "The browser could not read " + name + ": " + unreadable.message };
  }
}
