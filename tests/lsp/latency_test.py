#!/usr/bin/env python3
"""travix-lsp's speed and memory on a large file: a 20,000-record file (bench's generator, seed 1)
is opened, then edited a record at a time as a user types, each edit waited for; the time from
sending a change to receiving its diagnostics is measured (median and slowest), with the server's
processor time per edit, and its resident memory after the first hundred edits and after 1,000
(it must not grow with edits).

latency_test.py SERVER GENERATOR WORK [LIMIT_MS]
Prints the figures; fails when the server's processor time per edit passes LIMIT_MS (default 50),
or memory grows by more than 8 MiB from edit 100 to edit 1,000. Processor time, not the time
waited: on a machine shared with other work the wait measures the others too.
"""
import json
import os
import statistics
import subprocess
import sys
import time

URI = "file:///work/large.def"


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_body(stream):
    length = None
    while True:
        line = stream.readline()
        if line in (b"\r\n", b""):
            break
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    return stream.read(length)


def read_message(stream):
    return json.loads(read_body(stream))


def wait_for(stream, method):
    """The next message of `method`, and when its last byte came (before it is parsed: parsing
    is the editor's time, not the server's)."""
    while True:
        body = read_body(stream)
        came = time.perf_counter()
        message = json.loads(body)
        if message.get("method") == method:
            return message, came


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def processor_ms(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def main():
    server, generator, work = sys.argv[1:4]
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else 50.0
    # Sanitizer and debug builds run fewer edits: they are held to finishing, not to a speed.
    edits = int(sys.argv[5]) if len(sys.argv) > 5 else 1000
    os.makedirs(work, exist_ok=True)
    text = subprocess.run([generator, "20000", "1"], capture_output=True, check=True,
                          timeout=60).stdout.decode()
    lines = text.count("\n")
    process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    send = lambda message: (process.stdin.write(frame(message)), process.stdin.flush())
    send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
    read_message(process.stdout)
    send({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {
        "uri": URI, "languageId": "travix", "version": 1, "text": text}}})
    opened, _ = wait_for(process.stdout, "textDocument/publishDiagnostics")
    findings = len(opened["params"]["diagnostics"])

    times = []
    memory = {}
    processor_before = processor_ms(process.pid)
    for edit in range(1, edits + 1):
        # Types a digit at the end of one of the last records, then takes it away again, as a
        # user types and corrects: the findings stay, and the file alternates between two texts.
        line = lines - 1 - (edit // 2) % 50
        end = {"line": line, "character": 200}
        if edit % 2:
            change = {"range": {"start": end, "end": end}, "text": "7"}
        else:
            change = {"range": {"start": {"line": line, "character": 199}, "end": end}, "text": ""}
        started = time.perf_counter()
        send({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
            "textDocument": {"uri": URI, "version": edit + 1}, "contentChanges": [change]}})
        published, came = wait_for(process.stdout, "textDocument/publishDiagnostics")
        times.append((came - started) * 1000)
        assert published["params"]["version"] == edit + 1
        if edit in (100, edits):
            memory[edit] = resident_kib(process.pid)
    per_edit = (processor_ms(process.pid) - processor_before) / edits
    send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
    read_message(process.stdout)
    send({"jsonrpc": "2.0", "method": "exit"})
    status = process.wait(timeout=60)

    median = statistics.median(times)
    slowest = max(times)
    growth = memory[edits] - memory[100]
    print(f"20,000 records, {len(text)} bytes, {findings} diagnostics: a change to its "
          f"diagnostics in {median:.1f} ms (median of {edits:,}), {slowest:.1f} ms at most, "
          f"{per_edit:.1f} ms of the server's processor time an edit; "
          f"resident memory {memory[100] / 1024:.1f} MiB after 100 edits, "
          f"{memory[edits] / 1024:.1f} MiB after {edits:,}", flush=True)
    failed = False
    if per_edit > limit:
        print(f"FAILED: an edit takes more than {limit} ms", file=sys.stderr)
        failed = True
    if growth > 8 * 1024:
        print(f"FAILED: memory grew by {growth} KiB over {edits - 100} edits", file=sys.stderr)
        failed = True
    if status != 0:
        print(f"FAILED: exit status {status}", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
