#!/usr/bin/env python3
"""travix-lsp as a process, as clients start it: messages in one-byte pieces or all at once, bad
headers and bad JSON among good messages, a burst of edits answered once for its last text, and
the exit status (0 only after shutdown then exit; 1 for exit alone, input that just ends, or an
output nobody reads).

stdio_test.py SERVER WORK
"""
import json
import os
import subprocess
import sys
import time

URI = "file:///work/router.def"
HEADER = "acme = 555\nrouter = 5\nver = 2\nbld = 7\n"


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def request(id, method, params=None):
    message = {"jsonrpc": "2.0", "id": id, "method": method}
    if params is not None:
        message["params"] = params
    return frame(message)


def notify(method, params=None):
    return frame({"jsonrpc": "2.0", "method": method, "params": params or {}})


def read_messages(data):
    messages = []
    while data:
        header, _, rest = data.partition(b"\r\n\r\n")
        length = int(header.split(b":")[1])
        messages.append(json.loads(rest[:length]))
        data = rest[length:]
    return messages


def opening():
    return (request(1, "initialize", {"capabilities": {}}) + notify("initialized") +
            notify("textDocument/didOpen", {"textDocument": {
                "uri": URI, "languageId": "travix", "version": 1, "text": HEADER}}))


def change(version, line, text):
    return notify("textDocument/didChange", {
        "textDocument": {"uri": URI, "version": version},
        "contentChanges": [{"range": {"start": {"line": line, "character": 0},
                                      "end": {"line": line, "character": 0}}, "text": text}]})


failures = []


def expect(holds, what, detail=""):
    if not holds:
        failures.append(f"{what}\n  {detail}")


def burst_is_answered_once(server, work):
    # All of it waiting before the server starts: one batch, one walk, one answer.
    edits = b"".join(change(version, version + 2, f"sys.n{version} = s, {version}\n")
                     for version in range(2, 302))
    path = os.path.join(work, "burst.input")
    with open(path, "wb") as handle:
        handle.write(opening() + edits + request(2, "textDocument/hover", {
            "textDocument": {"uri": URI}, "position": {"line": 303, "character": 6}}))
    with open(path, "rb") as stdin:
        run = subprocess.run([server], stdin=stdin, capture_output=True, timeout=60)
    messages = read_messages(run.stdout)
    published = [m for m in messages if m.get("method") == "textDocument/publishDiagnostics"]
    expect(len(published) == 1 and published[0]["params"]["version"] == 301,
           "a burst of edits gets one answer, for the last", [m.get("params", {}).get("version")
                                                             for m in published])
    hover = [m for m in messages if m.get("id") == 2]
    expect(len(hover) == 1 and "1.3.6.1.4.1.555.5.2.7.1.300" in json.dumps(hover[0]),
           "the hover after the burst sees the last text", hover)
    expect(run.returncode == 1, "input that ends without exit ends with status 1", run.returncode)


def pieces_and_bad_input(server):
    stream = (opening() +
              b"Content-Length: 12x\r\n\r\n{\"a\": 1}" +                     # bad header
              b"Content-Length: 9\r\n\r\n{not json" +                        # bad JSON
              request(4, "workspace/unknown") +
              request(5, "textDocument/hover", {"textDocument": {"uri": URI},
                                                "position": {"line": 1, "character": 0}}) +
              request(6, "shutdown") + notify("exit"))
    process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    for byte in range(len(stream)):
        process.stdin.write(stream[byte:byte + 1])
        process.stdin.flush()
        if byte % 97 == 0:
            time.sleep(0.001)
    process.stdin.close()
    status = process.wait(timeout=60)
    messages = read_messages(process.stdout.read())
    replies = [(m.get("id"), m.get("error", {}).get("code")) for m in messages if "method" not in m]
    expect(replies == [(1, None), (None, -32700), (None, -32700), (4, -32601), (5, None),
                       (6, None)], "every message in one-byte pieces gets its reply", replies)
    hover = [m for m in messages if m.get("id") == 5]
    expect(hover and "1.3.6.1.4.1.555.5" in json.dumps(hover[0]), "hover in pieces", hover)
    expect(status == 0, "shutdown then exit ends with status 0", status)


def exit_without_shutdown(server):
    run = subprocess.run([server], input=opening() + notify("exit"), capture_output=True,
                         timeout=60)
    expect(run.returncode == 1, "exit without shutdown ends with status 1", run.returncode)


def client_gone(server):
    # The client stops reading: the write fails, and the server ends with 1, not by a signal.
    process = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    process.stdout.close()
    try:
        process.stdin.write(opening())
        process.stdin.flush()
    except BrokenPipeError:
        pass
    status = process.wait(timeout=60)
    expect(status == 1, "a client that stops reading ends the server with status 1", status)


def command_line(server):
    run = subprocess.run([server, "--help"], capture_output=True, timeout=60)
    expect(run.returncode == 0 and b"Usage: travix-lsp" in run.stdout, "--help", run)
    run = subprocess.run([server, "--stdio"], input=b"", capture_output=True, timeout=60)
    expect(run.returncode == 1 and run.stdout == b"", "--stdio is taken; no input ends with 1",
           run)
    run = subprocess.run([server, "--port", "4"], capture_output=True, timeout=60)
    expect(run.returncode == 2 and b"unknown argument" in run.stderr, "unknown argument", run)


def main():
    server, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    burst_is_answered_once(server, work)
    pieces_and_bad_input(server)
    exit_without_shutdown(server)
    client_gone(server)
    command_line(server)
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
