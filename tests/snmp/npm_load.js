// Loads one MIB file into the npm module net-snmp's ModuleStore and prints JSON: whether it
// threw, the OID of every name of the module, and which names carry a syntax the store knows.
// Usage: node npm_load.js MIB_FILE [MODULE]   (net-snmp found through NODE_PATH; MODULE is the
// module's name, travix's ZORVEN by default)
"use strict";

const snmp = require("net-snmp");
const MODULE = process.argv[3] || "ZORVEN";

const result = { refused: true, messages: "", resolved: {}, typed: [] };
try {
  const store = snmp.createModuleStore();
  store.loadFromFile(process.argv[2]);
  const entries = store.getModule(MODULE);
  if (entries === undefined) {
    result.messages = `no module ${MODULE} after loading`;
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
console.log(JSON.stringify(result));
