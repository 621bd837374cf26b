#!/usr/bin/env python3
"""travix.html in Firefox ESR, headless, driven through its own remote protocol (Marionette), with
the page opened from disk: every example and proof file dropped on it converts, checks and dumps
to the bytes the native programs write, as in Chromium (page_test.py holds the comparisons); so
does the worked example with its annotations file, whose clauses the tree shows.

    firefox_test.py --page travix.html --native BUILD_DIR --firefox PATH --source SOURCE_DIR
"""
import argparse
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import page_test  # noqa: E402  (the native runs and the comparisons)

START_TIME_LIMIT = 60
PAGE_TIME_LIMIT = page_test.PAGE_TIME_LIMIT


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Marionette:
    """Firefox's remote protocol: JSON messages, each "LENGTH:" and the text, over a socket."""

    def __init__(self, port):
        deadline = time.time() + START_TIME_LIMIT
        while True:
            try:
                self.socket = socket.create_connection(("127.0.0.1", port), timeout=PAGE_TIME_LIMIT)
                break
            except OSError:
                if time.time() > deadline:
                    raise AssertionError("Firefox did not open its remote port within %d s" % START_TIME_LIMIT)
                time.sleep(0.2)
        self.buffer = b""
        self.next_id = 1
        self.receive()  # the greeting

    def receive(self):
        while b":" not in self.buffer:
            self.buffer += self.socket.recv(65536)
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self.socket.recv(65536)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def command(self, name, parameters):
        message_id = self.next_id
        self.next_id += 1
        text = json.dumps([0, message_id, name, parameters]).encode()
        self.socket.sendall(str(len(text)).encode() + b":" + text)
        while True:
            reply = self.receive()
            if reply[0] == 1 and reply[1] == message_id:
                if reply[2]:
                    raise AssertionError("%s failed: %s" % (name, reply[2]))
                return reply[3]

    def script(self, code, *arguments):
        return self.command("WebDriver:ExecuteScript", {"script": code, "args": list(arguments)})["value"]


class FirefoxPage(page_test.Page):
    """The page in Firefox, with the Chromium page's ways of dropping files and reading results."""

    def __init__(self, options):
        self.profile = tempfile.mkdtemp(prefix="travix-firefox-")
        port = free_port()
        prefs = {
            "marionette.port": port,
            # Nothing of Firefox's own reaches for the network: no updates, reports or studies.
            "app.update.enabled": False,
            "browser.shell.checkDefaultBrowser": False,
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.enabled": False,
            "network.captive-portal-service.enabled": False,
            "network.connectivity-service.enabled": False,
            "browser.safebrowsing.malware.enabled": False,
            "browser.safebrowsing.phishing.enabled": False,
            "extensions.update.enabled": False,
        }
        with open(os.path.join(self.profile, "user.js"), "w") as user:
            for name, value in prefs.items():
                user.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.process = subprocess.Popen(
            [options.firefox, "--headless", "--marionette", "--no-remote", "--profile", self.profile],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.remote = Marionette(port)
            self.remote.command("WebDriver:NewSession", {"capabilities": {}})
            self.url = Path(options.page).resolve().as_uri()
            self.remote.command("WebDriver:Navigate", {"url": self.url})
            self.wait_for_runs(1)
        except BaseException:
            self.close()
            raise

    def close(self):
        self.process.kill()
        self.process.wait(timeout=30)
        shutil.rmtree(self.profile, ignore_errors=True)

    def script(self, code, *arguments):
        return self.remote.script(code, *arguments)

    def wait_for_runs(self, count):
        deadline = time.time() + PAGE_TIME_LIMIT
        while self.runs() < count:
            if time.time() > deadline:
                raise AssertionError("the page showed no result within %d s" % PAGE_TIME_LIMIT)
            time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--firefox", required=True)
    parser.add_argument("--source", required=True)
    options = parser.parse_args()
    source = Path(options.source)
    native = page_test.Native(options.native)
    page = FirefoxPage(options)
    try:
        version = page.script("return navigator.userAgent")
        modified_ms = 1765584000000
        files = page_test.definition_files(source)
        for path in files:
            page.drop(path.name, path.read_bytes(), modified_ms)
            page_test.compare_with_native(page, native, path.name, path.read_bytes(), modified_ms, path.name)
        rows = page.script("return document.querySelectorAll('#tree .tree-row').length")
        page_test.check(rows > 0, "the tree has no row")
        print("%s: %d files dropped, each converted, checked and dumped as the native programs do" % (
            version, len(files)))

        # The worked example with its annotations, dropped together: travix-dump --annotations's
        # module, and the tree with the annotated clauses.
        definition = (source / "examples" / "router.def").read_bytes()
        toml = (source / "examples" / "router.toml").read_bytes()
        page.drop_files([("router.def", definition), ("router.toml", toml)], modified_ms)
        page_test.check(page.annotations() == ("router.toml", toml), "router.toml was not taken as the annotations")
        expected = page_test.compare_with_native(page, native, "router.def", definition, modified_ms,
                                                 "router.def with router.toml")
        page_test.check(expected["dump_status"] == 0, "travix-dump refuses router.def with router.toml")
        syntax = page.script("""
            const row = document.querySelector("#tree .tree-row[data-oid='1.3.6.1.4.1.555.5.2.7.1.1']");
            const shown = row && row.querySelector(".tree-annotated-syntax");
            return shown ? shown.textContent : null;
        """)
        page_test.check(syntax == "DisplayString (SIZE (0..255))", "sys-name's annotated syntax is shown as %r" % syntax)
        print("router.def with router.toml: travix-dump --annotations's module, and the annotated tree")
    finally:
        page.close()
    if page_test.failures:
        print("%d failures" % len(page_test.failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
