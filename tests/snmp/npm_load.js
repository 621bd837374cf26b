// Loads one MIB file into the npm module net-snmp's ModuleStore and prints JSON: whether it
// threw, the OID of every name of the module, and which names carry a syntax the store knows.
// Usage: node npm_load.js MIB_FILE [MODULE]   (net-snmp found through NODE_PATH; MODULE is the
// module's name, travix's ZORVEN by default)
//    or: node npm_load.js --batch < lines of "MIB_FILE<TAB>MODULE"   (one JSON line a module,
// each in a store of its own, node started once)
"use strict";

const snmp = require("net-snmp");

function load(file, module) {
  const result = { refused: true, messages: "", resolved: {}, typed: [] };
  try {
    const store = snmp.createModuleStore();
    store.loadFromFile(file);
    const entries = store.getModule(module);
    if (entries === undefined) {
      result.messages = `no module ${module} after loading`;
    } else {
      const known = store.getSyntaxTypes();
      for (const entry of Object.values(entries)) {
        if (!entry || !entry.OID) continue;
        result.resolved[entry.ObjectName] = entry.OID;
        const syntax = typeof entry.SYNTAX === "object" ? Object.keys(entry.SYNTAX)[0] : entry.SYNTAX;
        if (entry.MACRO === "OBJECT-TYPE" && syntax in known) result.typed.push(entry.ObjectName);
      }
      result.refused = false;
    }
  } catch (error) {
    result.messages = `${error.name}: ${error.message}`;
  }
  return JSON.stringify(result);
}

if (process.argv[2] === "--batch") {
  const lines = require("fs").readFileSync(0, "utf8").split("\n").filter((line) => line);
  for (const line of lines) {
    const [file, module] = line.split("\t");
    console.log(load(file, module));
  }
} else {
  console.log(load(process.argv[2], process.argv[3] || "ZORVEN"));
}
