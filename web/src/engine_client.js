// The engine runs in a worker, so that the page answers whatever a run takes; a run that takes
// too long is stopped by ending the worker, and a new one is started for the next.

const RunTimeLimitMs = 30000;

export function createEngineClient(workerSource, onResult, onFailure) {
  let worker = null;
  let running = null; // the request the worker has
  let waiting = null; // the latest request since, which replaces any before it
  let nextId = 1;
  let watchdog = 0;

  function start() {
    const url = URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" }));
    worker = new Worker(url);
    URL.revokeObjectURL(url);
    worker.onmessage = (event) => finish(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      fail("The engine stopped: " + (event.message || "an error in the worker") + ".");
    };
  }

  function fail(message) {
    clearTimeout(watchdog);
    const request = running;
    running = null;
    worker.terminate();
    start();
    onFailure(message, request);
    sendNext();
  }

  function finish(result) {
    // An engine that failed (out of memory, say) is not used again: the next run gets a new one.
    if (result.error) {
      fail("The engine failed on this input: " + result.error + ".");
      return;
    }
    clearTimeout(watchdog);
    const request = running;
    running = null;
    onResult(result, request);
    sendNext();
  }

  function sendNext() {
    if (running || !waiting) return;
    running = waiting;
    waiting = null;
    running.sentAt = performance.now();
    const bytes = running.bytes.slice().buffer;
    const annotations = running.annotations
      ? { name: running.annotations.name, bytes: running.annotations.bytes.slice().buffer }
      : null;
    worker.postMessage(
      { id: running.id, name: running.name, mibName: running.mibName, bytes, modified: running.modified, annotations },
      annotations ? [bytes, annotations.bytes] : [bytes],
    );
    watchdog = setTimeout(
      () => fail("travix did not finish within " + RunTimeLimitMs / 1000 + " seconds on this input, so the page stopped it."),
      RunTimeLimitMs,
    );
  }

  start();
  return {
    // Runs the programs on `bytes` (a Uint8Array) named `name`, with `annotations` ({ name,
    // bytes }, or null for none); only the latest request waiting is kept.
    submit(request) {
      waiting = { ...request, id: nextId++ };
      sendNext();
      return waiting ? waiting.id : running.id;
    },
    busy() {
      return running !== null || waiting !== null;
    },
  };
}
