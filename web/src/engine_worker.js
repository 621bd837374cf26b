// Runs in the page's worker, after the engine's own script (which defines createTravixEngine):
// each message is one definition file, given to travix, then walked once for travix-check,
// travix-dump and the tree listing, with its annotations file when there is one, in a file system
// that lives in memory and is emptied after each run.

const engineReady = createTravixEngine().then((engine) => {
  engine.FS.mkdir("/in");
  engine.FS.mkdir("/out");
  engine.FS.mkdir("/annotations");
  engine.FS.chdir("/in");
  return engine;
});

function removeAll(engine, folder) {
  for (const name of engine.FS.readdir(folder)) {
    if (name !== "." && name !== "..") engine.FS.unlink(folder + "/" + name);
  }
}

function readBytes(engine, path) {
  try {
    return engine.FS.readFile(path);
  } catch (missing) {
    return new Uint8Array(0);
  }
}

function readText(engine, path) {
  return new TextDecoder("utf-8").decode(readBytes(engine, path));
}

function run(engine, name, argumentPaths) {
  const started = performance.now();
  const status = engine.ccall(
    name,
    "number",
    argumentPaths.map(() => "string"),
    argumentPaths,
  );
  return { status, milliseconds: performance.now() - started };
}

// The annotations file beside the definition file, under its own name, as the programs are given
// it on the command line; in a folder of its own where that name is the definition file's or the
// MIB's (which travix writes first). The path given to the programs, or null for none.
function writeAnnotations(engine, request) {
  const { annotations } = request;
  if (!annotations) return null;
  const apart = annotations.name === request.name || annotations.name === request.mibName;
  // "-" as "./-", as the engine gives it, so that the findings name it as it was given.
  const path = apart ? "/annotations/" + annotations.name : annotations.name === "-" ? "./-" : annotations.name;
  engine.FS.writeFile(path, new Uint8Array(annotations.bytes));
  return path;
}

function emptyAll(engine) {
  for (const folder of ["/in", "/out", "/annotations"]) removeAll(engine, folder);
}

async function convertAll(request) {
  const engine = await engineReady;
  const { name, mibName, bytes, modified } = request;
  emptyAll(engine);
  engine.FS.writeFile(name, new Uint8Array(bytes));
  // travix-dump dates the module by the file's time of change, as it does on disk.
  engine.FS.utime(name, modified, modified);
  const annotationsPath = writeAnnotations(engine, request);

  const convert = run(engine, "travixConvert", [name, mibName, "/out/console.txt"]);
  // travix-check's findings, travix-dump's module or refusal and the tree, from one walk.
  const page = run(engine, "travixPage", [
    name,
    annotationsPath || "",
    "/out/findings.json",
    "/out/check.txt",
    "/out/module.txt",
    "/out/dump.txt",
    "/out/tree.json",
    "/out/page.json",
  ]);
  const report = page.status === 0 ? JSON.parse(readText(engine, "/out/page.json")) : null;
  const part = (which) => ({
    status: report ? report[which] : -1,
    milliseconds: report ? report.milliseconds[which] : 0,
  });

  const result = {
    id: request.id,
    // As the findings name the annotations file: which of them are its.
    annotationsPath,
    convert: {
      ...convert,
      console: readBytes(engine, "/out/console.txt"),
      mib: readBytes(engine, mibName),
    },
    walk: { milliseconds: report ? report.milliseconds.walk : 0, all: page.milliseconds },
    check: {
      ...part("check"),
      findings: readText(engine, "/out/findings.json"),
      trouble: readText(engine, "/out/check.txt"),
    },
    dump: {
      ...part("dump"),
      module: readBytes(engine, "/out/module.txt"),
      trouble: readText(engine, "/out/dump.txt"),
    },
    tree: { ...part("tree"), listing: readText(engine, "/out/tree.json") },
  };
  emptyAll(engine);
  return result;
}

self.onmessage = (event) => {
  convertAll(event.data).then(
    (result) => {
      const buffers = [result.convert.console.buffer, result.convert.mib.buffer, result.dump.module.buffer];
      self.postMessage(result, buffers);
    },
    (error) => self.postMessage({ id: event.data.id, error: String(error && error.message ? error.message : error) }),
  );
};
