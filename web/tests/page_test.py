#!/usr/bin/env python3
"""travix.html in a real browser: headless Chromium, driven by Selenium, with the page opened from
disk. What the page shows is held to what the native programs write for the same bytes (and the
same annotations file, when the page has one): the MIB and the console byte for byte,
travix-check's findings line for line, travix-dump's module or its refusal, and the tree's nodes
and objects with their OIDs against the MIB travix wrote. Every test also asserts that the page
asked for nothing but its own file.

    page_test.py --page travix.html --native BUILD_DIR --chromium PATH --chromedriver PATH
                 --source SOURCE_DIR --only TEST
"""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import tomllib
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PROGRAM_TIME_LIMIT = 120  # seconds for one native program
PAGE_TIME_LIMIT = 60  # seconds for the page to show a result

# The banner's date and time are the moment each program was built, so they differ between the
# native build and the page; the rest of the line, and every other byte, must not.
BANNER_TIME = re.compile(rb"(TRAVIX Ver [0-9.]+  )[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9:]{8}( )")

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return holds


def shorten(data, limit=600):
    text = data if isinstance(data, str) else data.decode("utf-8", "replace")
    return text if len(text) <= limit else text[:limit] + "..."


def first_difference(a, b):
    for at, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "first difference at byte %d: page %r, native %r" % (at, a[at:at + 40], b[at:at + 40])
    return "lengths differ: page %d bytes, native %d" % (len(a), len(b))


class Native:
    """The native programs, run on the same bytes in a folder of their own."""

    def __init__(self, folder):
        self.folder = Path(folder).resolve()

    def run(self, program, arguments, cwd, env=None):
        environment = dict(os.environ)
        environment.pop("SOURCE_DATE_EPOCH", None)
        environment.update(env or {})
        return subprocess.run([str(self.folder / program)] + arguments, cwd=cwd, env=environment,
                              capture_output=True, timeout=PROGRAM_TIME_LIMIT)

    def everything(self, name, data, modified_ms, annotations=None):
        """What travix, travix-check and travix-dump make of `data` named `name`, with the
        annotations file `annotations` (NAME, BYTES) when given."""
        with tempfile.TemporaryDirectory() as folder:
            definition = Path(folder) / name
            definition.write_bytes(data)
            seconds = modified_ms / 1000
            os.utime(definition, (seconds, seconds))
            annotated = []
            if annotations:
                (Path(folder) / annotations[0]).write_bytes(annotations[1])
                annotated = ["--annotations", "./-" if annotations[0] == "-" else annotations[0]]
            mib_name = mib_name_for(name)
            travix = self.run("travix", [name, mib_name], folder)
            mib_path = Path(folder) / mib_name
            mib = mib_path.read_bytes() if mib_path.exists() else b""
            # After "--", and "-" as a path, so that every name is read as a file's.
            operand = "./-" if name == "-" else name
            check_run = self.run("travix-check", ["--format=json"] + annotated + ["--", operand], folder)
            dump = self.run("travix-dump", annotated + ["--", operand], folder)
            return {
                "console": travix.stdout,
                "mib": mib,
                "findings": json.loads(check_run.stdout or b"[]"),
                "check_status": check_run.returncode,
                "dump_status": dump.returncode,
                "module": dump.stdout,
                "dump_trouble": dump.stderr,
            }


def mib_name_for(name):
    dot = name.rfind(".")
    mib = (name[:dot] if dot > 0 else name) + ".mib"
    return name + ".mib" if mib == name else mib


def mib_items(mib):
    """(name, OID, SYNTAX or None) of every node and object in a MIB travix wrote, each OID from
    the parent as travix's MIB names it: the node of that name defined last before it."""
    oids = {"enterprises": "1.3.6.1.4.1"}
    items = []
    syntax = None
    pending = None
    for line in mib.decode("latin-1").split("\n"):
        line = line.rstrip("\r")
        node = re.match(r"^(.*?)\t\tOBJECT IDENTIFIER ::= \{ (.*) (-?\d+) \}$", line)
        if node:
            name, parent, arc = node.groups()
            oid = oids.get(parent, "?") + "." + arc
            oids[name] = oid
            items.append((name, oid, None))
            continue
        start = re.match(r"^(.*) OBJECT-TYPE$", line)
        if start:
            pending, syntax = start.group(1), None
            continue
        if pending is not None and line.startswith("\tSYNTAX "):
            syntax = line[len("\tSYNTAX "):]
            continue
        value = re.match(r"^\t::= \{ (.*) (-?\d+) \}$", line)
        if pending is not None and value:
            parent, arc = value.groups()
            items.append((pending, oids.get(parent, "?") + "." + arc, syntax))
            pending = None
    return items


class Page:
    def __init__(self, options):
        self.options = options
        self.profile = tempfile.mkdtemp(prefix="travix-page-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.mkdir(self.downloads)
        chrome = webdriver.ChromeOptions()
        chrome.binary_location = options.chromium
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                         "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync",
                         "--disable-default-apps", "--window-size=1400,900",
                         "--user-data-dir=" + os.path.join(self.profile, "profile")):
            chrome.add_argument(argument)
        chrome.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                 "download.prompt_for_download": False})
        chrome.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(options.chromedriver), options=chrome)
        self.driver.set_script_timeout(PAGE_TIME_LIMIT)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        self.requests = []
        self.url = Path(options.page).resolve().as_uri()
        self.driver.get(self.url)
        self.wait_for_runs(1)

    def close(self):
        self.collect_requests()
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def collect_requests(self):
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                self.requests.append((params.get("documentURL", ""), params["request"]["url"]))

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def async_script(self, code, *arguments):
        """Runs `code`, which calls its last argument with the result."""
        return self.driver.execute_async_script(code, *arguments)

    def runs(self):
        return int(self.script("return window.travixPage.runsShown"))

    def wait_for_runs(self, count):
        try:
            WebDriverWait(self.driver, PAGE_TIME_LIMIT, poll_frequency=0.02).until(
                lambda driver: self.runs() >= count)
        except TimeoutException:
            raise AssertionError("the page showed no result within %d s" % PAGE_TIME_LIMIT)

    def drop(self, name, data, modified_ms):
        """Drops a file on the page as a user would, and waits for its result."""
        self.drop_files([(name, data)], modified_ms)

    def drop_files(self, files, modified_ms, target="body"):
        """Drops files [(NAME, BYTES), ...] together on `target` (a CSS selector), and waits for
        the result."""
        before = self.runs()
        self.script("""
            const transfer = new DataTransfer();
            for (const [name, encoded] of arguments[0]) {
                const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
                transfer.items.add(new File([bytes], name, { lastModified: arguments[1] }));
            }
            document.querySelector(arguments[2]).dispatchEvent(
                new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
        """, [[name, base64.b64encode(data).decode("ascii")] for name, data in files], modified_ms, target)
        self.wait_for_runs(before + 1)

    def annotations(self):
        """The annotations file the programs were given in the last run: (NAME, BYTES), or None."""
        given = self.script("""
            const given = window.travixPage.lastAnnotations;
            if (!given) return null;
            let text = "";
            for (let at = 0; at < given.bytes.length; at += 0x8000)
                text += String.fromCharCode.apply(null, given.bytes.subarray(at, at + 0x8000));
            return [given.name, btoa(text)];
        """)
        return (given[0], base64.b64decode(given[1])) if given else None

    def output(self, which):
        encoded = self.script("""
            const bytes = window.travixPage.outputs[arguments[0]].bytes();
            let text = "";
            for (let at = 0; at < bytes.length; at += 0x8000)
                text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
            return btoa(text);
        """, which)
        return base64.b64decode(encoded)

    def findings_listed(self):
        return self.script("""
            return [...document.querySelectorAll("#findings button.finding")].map((b) => ({
                line: Number(b.dataset.line), column: Number(b.dataset.column),
                severity: b.dataset.severity, file: b.dataset.file,
                message: b.querySelector(".finding-message").textContent }));
        """)

    def marked_lines(self, editor="#editor"):
        """The lines of an editor (#editor, #annotations-editor) drawn with a finding's mark:
        {line: severity}."""
        return {int(line): severity for line, severity in self.script("""
            return [...document.querySelectorAll(arguments[0] + " .cm-line[data-finding-line]")].map((l) =>
                [l.dataset.findingLine, l.dataset.findingSeverity]);
        """, editor)}

    def notice(self):
        return self.script("""
            const notice = document.getElementById("notice");
            return notice.hidden ? "" : notice.textContent;
        """)

    def tree_rows(self):
        self.driver.find_element(By.ID, "tab-tree").click()
        self.driver.find_element(By.ID, "tree-open-all").click()
        return self.script("""
            return [...document.querySelectorAll("#tree .tree-row")].map((row) => [
                row.dataset.name, row.dataset.oid, Number(row.dataset.line),
                row.classList.contains("tree-object") ? row.querySelector(".tree-type").textContent : null]);
        """)


def definition_files(source):
    examples = sorted((source / "examples").rglob("*.def"))
    proofs = sorted((source / "tests" / "snmp" / "proofs").glob("*.def"))
    return examples + proofs


def compare_with_native(page, native, name, data, modified_ms, what):
    """The page's MIB, console, findings and strict module against the native programs', given
    the annotations file the page gave its programs, if any."""
    annotations = page.annotations()
    expected = native.everything(name, data, modified_ms, annotations)
    mib = page.output("mib")
    check(mib == expected["mib"], "%s: the MIB differs from travix's: %s" % (what, first_difference(mib, expected["mib"])))
    console = page.output("console")
    page_console, page_banners = BANNER_TIME.subn(rb"\1DATE\2", console)
    native_console, native_banners = BANNER_TIME.subn(rb"\1DATE\2", expected["console"])
    check(page_banners == 1 and native_banners == 1, "%s: no banner in the console text" % what)
    check(page_console == native_console, "%s: the console text differs from travix's: %s" % (
        what, first_difference(page_console, native_console)))

    listed = page.findings_listed()
    wanted = [{"line": f["line"], "column": f["column"], "severity": f["severity"],
               "file": "annotations" if annotations and f["file"] == annotations[0] else "definitions",
               "message": f["message"] + " [" + f["check"] + "]"} for f in expected["findings"]]
    check(listed == wanted, "%s: the findings listed differ from travix-check's:\npage   %s\nnative %s" % (
        what, shorten(json.dumps(listed)), shorten(json.dumps(wanted))))

    module = page.output("module")
    if expected["dump_status"] == 0:
        check(module == expected["module"], "%s: the strict module differs from travix-dump's: %s" % (
            what, first_difference(module, expected["module"])))
    else:
        check(module == expected["dump_trouble"], "%s: travix-dump's refusal differs: page %r, native %r" % (
            what, shorten(module), shorten(expected["dump_trouble"])))
    return expected


def test_page_converts_like_travix(page, native, source):
    """Every example and proof file, dropped on the page: the same bytes as the native programs."""
    modified_ms = 1765584000000  # 2025-12-13 00:00:00 UTC
    files = definition_files(source)
    for path in files:
        page.drop(path.name, path.read_bytes(), modified_ms)
        compare_with_native(page, native, path.name, path.read_bytes(), modified_ms, path.name)
    print("%d files dropped, each converted, checked and dumped as the native programs do" % len(files))

    # Typed rather than dropped: the worked example, key by key, into the emptied editor of a
    # freshly opened page (which names its text after the example it opens with).
    example = (source / "examples" / "router.def").read_text()
    page.driver.get(page.url)
    page.wait_for_runs(1)
    content = page.driver.find_element(By.CSS_SELECTOR, ".cm-content")
    content.click()
    content.send_keys(Keys.CONTROL, "a")
    content.send_keys(Keys.DELETE)
    for line in example.splitlines(keepends=True):
        content.send_keys(line)
    WebDriverWait(page.driver, PAGE_TIME_LIMIT).until(
        lambda driver: page.script("return document.getElementById('status').textContent").startswith(
            "router.def (%d bytes)" % len(example.encode())))
    typed = page.script("return window.travixPage.lastRun.name")
    check(typed == "router.def", "the typed text was not run under the example's name")
    mib = page.output("mib")
    expected = native.everything("router.def", example.encode(), 0)
    check(mib == expected["mib"], "typed example: the MIB differs: " + first_difference(mib, expected["mib"]))

    # The Save buttons give the same bytes: the MIB under its name, the strict module under its
    # module's name (the typed text's time is the moment of the last edit, so the module's date is
    # taken from the page's own bytes; the rest must be travix-dump's).
    def saved_file(tab, button, name):
        page.driver.find_element(By.ID, tab).click()
        page.driver.find_element(By.ID, button).click()
        path = Path(page.downloads) / name
        deadline = time.time() + 30
        while not path.exists() and time.time() < deadline:
            time.sleep(0.1)
        time.sleep(0.2)
        return path.read_bytes() if path.exists() else b""

    check(saved_file("tab-mib", "mib-save", "router.mib") == expected["mib"],
          "Save did not give travix's MIB as router.mib")
    module = saved_file("tab-module", "module-save", "ACME-ROUTER-MIB.txt")
    check(module == page.output("module") and module.startswith(b"ACME-ROUTER-MIB DEFINITIONS ::= BEGIN"),
          "Save did not give the strict module as ACME-ROUTER-MIB.txt: %r" % shorten(module, 100))


def test_page_marks_findings(page, native, source):
    """Each finding is marked on its line, and choosing it in the list goes there."""
    modified_ms = 1765584000000
    checked = 0
    for path in definition_files(source):
        data = path.read_bytes()
        page.drop(path.name, data, modified_ms)
        expected = native.everything(path.name, data, modified_ms)
        worst = {}
        for finding in expected["findings"]:
            if worst.get(finding["line"]) != "error":
                worst[finding["line"]] = finding["severity"]
        buttons = page.driver.find_elements(By.CSS_SELECTOR, "#findings button.finding")
        check(len(buttons) == len(expected["findings"]), "%s: %d findings listed, travix-check has %d" % (
            path.name, len(buttons), len(expected["findings"])))
        for button, finding in zip(buttons, expected["findings"]):
            button.click()
            cursor_line = page.script(
                "const view = window.travixPage.editor;"
                "return view.state.doc.lineAt(view.state.selection.main.head).number;")
            check(cursor_line == finding["line"], "%s: the finding at line %d took the cursor to line %s" % (
                path.name, finding["line"], cursor_line))
            marked = page.marked_lines()
            check(marked.get(finding["line"]) == worst[finding["line"]], "%s: line %d is marked %r, travix-check: %s" % (
                path.name, finding["line"], marked.get(finding["line"]), worst[finding["line"]]))
            checked += 1
        extra = {line: severity for line, severity in page.marked_lines().items() if line not in worst}
        check(not extra, "%s: lines marked without a finding: %s" % (path.name, extra))
    check(checked > 0, "no finding was checked")
    print("%d findings marked on the lines travix-check names" % checked)


def test_page_draws_tree(page, native, source):
    """The tree holds every node and object of travix's MIB with its OID and type, each object
    with its record's number beside its arc; hovering one shows its record; the keyboard opens,
    closes and moves."""
    counted = 0
    for path in definition_files(source):
        data = path.read_bytes()
        page.drop(path.name, data, 0)
        expected = native.everything(path.name, data, 0)
        wanted = sorted((name, oid, syntax) for name, oid, syntax in mib_items(expected["mib"]))
        rows = page.tree_rows()
        drawn = sorted((name, oid, re.sub(r" \(.\)$", "", kind) if kind else None)
                       for name, oid, _, kind in rows)
        check(drawn == wanted, "%s: the tree differs from travix's MIB:\npage   %s\nnative %s" % (
            path.name, shorten(repr(drawn)), shorten(repr(wanted))))
        counted += len(rows)
    print("%d nodes and objects drawn with travix's OIDs" % counted)

    example = (source / "examples" / "router.def").read_bytes()
    page.drop("router.def", example, 0)
    lines = example.decode().split("\n")

    # Beside each object's arc, its record's own number, told apart from the arc: the record
    # "if_table.if_count = i, 10" (line 12) says 10, and the object is arc 1.
    shown = page.script("""
        return [...document.querySelectorAll("#tree .tree-object")].map((row) => [
            row.dataset.name, Number(row.dataset.line), row.querySelector(".tree-arc").textContent,
            row.querySelector(".tree-record-number").textContent]);
    """)
    for name, line, arc, number in shown:
        written = re.search(r",\s*(-?\d+)\s*$", lines[line - 1]).group(1)
        check(number == "record says " + written, "%s: the record's number is shown as %r, line %d says %s" % (
            name, number, line, written))
    if_count = [(arc, number) for _, line, arc, number in shown if line == 12]
    check(if_count == [("1", "record says 10")], "line 12 is shown as %r, not arc 1 beside record says 10" % if_count)
    check(page.driver.find_elements(By.CSS_SELECTOR, "#tree .tree-node .tree-record-number") == [],
          "a node is shown with a record number")

    rows = page.driver.find_elements(By.CSS_SELECTOR, "#tree .tree-object")
    for row in rows[:5]:
        webdriver.ActionChains(page.driver).move_to_element(row).perform()
        line = int(row.get_attribute("data-line"))
        hover = page.driver.find_element(By.ID, "tree-hover").text
        check(hover == "Line %d: %s" % (line, lines[line - 1]), "hovering %s shows %r" % (
            row.get_attribute("data-name"), hover))

    # Keyboard: the first row takes the focus, ArrowDown moves, ArrowLeft closes, Enter goes to
    # the record.
    first = page.driver.find_element(By.CSS_SELECTOR, "#tree .tree-row")
    first.click()
    page.driver.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
    closed = page.script("return document.querySelector('#tree > li').getAttribute('aria-expanded')")
    check(closed == "false", "ArrowLeft did not close the enterprise node")
    page.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
    for _ in range(5):
        page.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
    focused = page.driver.switch_to.active_element
    check(focused.get_attribute("data-name") == "sys-name", "five rows down is %r, not sys-name" % (
        focused.get_attribute("data-name")))
    focused.send_keys(Keys.ENTER)
    cursor_line = page.script(
        "const view = window.travixPage.editor;"
        "return view.state.doc.lineAt(view.state.selection.main.head).number;")
    check(cursor_line == 7, "Enter on sys-name took the cursor to line %s, not 7" % cursor_line)

    # Search: a name finds its row, and choosing the match shows it.
    search = page.driver.find_element(By.ID, "tree-search")
    search.send_keys("speed_rpm".replace("_", "-"))
    matches = page.driver.find_elements(By.CSS_SELECTOR, "#tree-matches .tree-match")
    check(len(matches) == 1, "searching fan-speed-rpm found %d matches" % len(matches))
    if matches:
        matches[0].click()
        focused = page.driver.switch_to.active_element
        check(focused.get_attribute("data-oid") == "1.3.6.1.4.1.555.5.2.7.4.2",
              "the match showed %r" % focused.get_attribute("data-oid"))


def module_syntaxes(module):
    """{descriptor: SYNTAX on one line} of every OBJECT-TYPE in a strict module."""
    found = {}
    for match in re.finditer(r"^(\w+) OBJECT-TYPE\n    SYNTAX      (.*?)\n    (?=[A-Z])", module.decode(), re.M | re.S):
        found[match.group(1)] = " ".join(match.group(2).split())
    return found


def annotated_rows(page):
    """{OID: what the tree shows under it} for every row with annotations."""
    page.driver.find_element(By.ID, "tab-tree").click()
    page.driver.find_element(By.ID, "tree-open-all").click()
    return page.script("""
        const part = (row, name) => {
            const element = row.querySelector(":scope > .tree-" + name);
            return element ? element.textContent : null;
        };
        const shown = {};
        for (const row of document.querySelectorAll("#tree .tree-row")) {
            const item = { description: part(row, "description") };
            for (const key of ["syntax", "access", "units"]) item[key] = part(row, "annotated > .tree-annotated-" + key);
            if (Object.values(item).some((value) => value !== null)) shown[row.dataset.oid] = item;
        }
        return shown;
    """)


def test_page_edits_annotations(page, native, source):
    """The annotations file in its own editor: the page opens with the worked example and its
    annotations, which give travix-dump --annotations's module; the tree shows each annotated
    object's SYNTAX, access, units and description as that module has them; a mistake typed into
    the TOML is marked on its line in that editor, and listed; clearing the editor gives the
    module without annotations."""
    definition = (source / "examples" / "router.def").read_bytes()
    toml = (source / "examples" / "router.toml").read_bytes()
    modified_ms = 1765584000000

    # The page as it opens: both files of the example, the annotations in their own editor.
    opened = page.script("return window.travixPage.annotationsEditor.state.doc.toString()")
    check(opened.encode() == toml, "the page does not open with examples/router.toml in its annotations editor")
    check(page.annotations() == ("router.toml", toml), "the page's first run was not given router.toml")

    # Dropped together, as a user drops the two files of a device.
    page.drop_files([("router.def", definition), ("router.toml", toml)], modified_ms)
    expected = compare_with_native(page, native, "router.def", definition, modified_ms, "router.def with router.toml")
    check(expected["dump_status"] == 0 and b'UNITS       "centiseconds"' in expected["module"],
          "travix-dump --annotations router.toml gives no annotated module: %r" % shorten(expected["dump_trouble"]))

    # The tree: each annotated object with the strict module's SYNTAX, its access, units and
    # description, as travix-dump's JSON gives them for the same OID; a described node with its
    # description; nothing under the others.
    with tempfile.TemporaryDirectory() as folder:
        (Path(folder) / "router.def").write_bytes(definition)
        (Path(folder) / "router.toml").write_bytes(toml)
        described = json.loads(native.run("travix-dump", ["-f", "json", "--annotations", "router.toml",
                                                          "router.def"], folder).stdout)
    syntaxes = module_syntaxes(expected["module"])
    by_oid = {item["oid"]: (name, item) for name, item in described.items() if isinstance(item, dict) and "oid" in item}
    annotations = tomllib.loads(toml.decode())
    shown = annotated_rows(page)
    wanted = {}
    for path in list(annotations["objects"]) + list(annotations["nodes"]):
        row = page.script("""
            return [...document.querySelectorAll("#tree .tree-row")].filter((row) =>
                row.dataset.name === arguments[0]).map((row) => row.dataset.oid);
        """, path.replace(".", "-").replace("_", "-"))
        if not check(len(row) == 1, "%s: %d rows in the tree" % (path, len(row))):
            continue
        name, item = by_oid[row[0]]
        if path in annotations["objects"]:
            wanted[row[0]] = {"syntax": syntaxes[name], "access": item["maxaccess"],
                              "units": "units " + item["units"] if "units" in item else None,
                              "description": item["description"]}
        else:
            wanted[row[0]] = {"syntax": None, "access": None, "units": None, "description": item["description"]}
    check(shown == wanted, "the tree's annotations differ from travix-dump's:\npage   %s\nnative %s" % (
        shorten(json.dumps(shown, sort_keys=True), 2000), shorten(json.dumps(wanted, sort_keys=True), 2000)))
    check(shown.get("1.3.6.1.4.1.555.5.2.7.1.1", {}).get("syntax") == "DisplayString (SIZE (0..255))" and
          shown.get("1.3.6.1.4.1.555.5.2.7.1.3", {}).get("units") == "units centiseconds",
          "sys-name's syntax or sys-uptime's units are not shown: %s" % shorten(json.dumps(shown)))
    print("%d annotated nodes and objects shown in the tree as travix-dump writes them" % len(shown))

    # A mistake typed into the annotations: a path the definition file lacks, at the end.
    content = page.driver.find_element(By.CSS_SELECTOR, "#annotations-editor .cm-content")
    content.click()
    before = page.runs()
    content.send_keys(Keys.CONTROL, Keys.END)
    content.send_keys('\n[objects."sys.nmae"]\ndescription = "Typed with a slip."\n')
    page.wait_for_runs(before + 1)
    WebDriverWait(page.driver, PAGE_TIME_LIMIT).until(lambda driver: page.annotations()[1].endswith(b'slip."\n'))
    typed = page.annotations()
    check(typed[0] == "router.toml", "the typed annotations are named %r" % typed[0])
    slip_line = typed[1].decode().split("\n").index('[objects."sys.nmae"]') + 1
    expected = compare_with_native(page, native, "router.def", definition, modified_ms, "a slip in router.toml")
    ours = [f for f in expected["findings"] if f["file"] == "router.toml"]
    check(any(f["line"] == slip_line and f["severity"] == "error" and "sys.name" in f["message"] for f in ours),
          "travix-check finds no error naming sys.name at line %d: %s" % (slip_line, shorten(json.dumps(ours))))
    wanted_marks = {}
    for finding in ours:
        if wanted_marks.get(finding["line"]) != "error":
            wanted_marks[finding["line"]] = finding["severity"]
    check(page.marked_lines("#annotations-editor") == wanted_marks,
          "the annotations editor marks %s, travix-check: %s" % (page.marked_lines("#annotations-editor"), wanted_marks))
    definition_marks = {f["line"] for f in expected["findings"] if f["file"] == "router.def"}
    check(set(page.marked_lines("#editor")) == definition_marks,
          "the definition editor marks %s, travix-check: %s" % (sorted(page.marked_lines("#editor")), sorted(definition_marks)))
    check(expected["dump_status"] == 1 and page.output("module") == expected["dump_trouble"],
          "travix-dump does not refuse the file with the slip as the page shows it")
    # Choosing the finding puts the cursor on its line, in the annotations editor.
    button = page.driver.find_element(By.CSS_SELECTOR, "#findings button.finding[data-file=annotations][data-line='%d']" % slip_line)
    check(button.find_element(By.CSS_SELECTOR, ".finding-place").text.startswith("router.toml:%d:" % slip_line),
          "the finding is not named by the annotations file")
    button.click()
    cursor = page.script(
        "const view = window.travixPage.annotationsEditor;"
        "return [view.hasFocus, view.state.doc.lineAt(view.state.selection.main.head).number];")
    check(cursor == [True, slip_line], "choosing the finding gave %s, not the annotations editor at line %d" % (cursor, slip_line))

    # Cleared: no annotations, the module travix-dump writes without them, no annotated row.
    before = page.runs()
    page.driver.find_element(By.ID, "annotations-clear").click()
    page.wait_for_runs(before + 1)
    check(page.annotations() is None, "the cleared editor still gives an annotations file")
    expected = compare_with_native(page, native, "router.def", definition, modified_ms, "router.def without annotations")
    check(expected["dump_status"] == 0 and b"UNITS" not in expected["module"], "the module without annotations has UNITS")
    check(annotated_rows(page) == {}, "the tree still shows annotations")
    check(page.marked_lines("#annotations-editor") == {}, "the cleared editor still marks lines")

    # A .toml file dropped alone is the annotations of the definition file the page holds; a
    # definition file dropped alone keeps the annotations the user gave.
    page.drop("router.toml", toml, modified_ms)
    compare_with_native(page, native, "router.def", definition, modified_ms, "router.toml dropped alone")
    check(page.annotations() == ("router.toml", toml), "router.toml dropped alone was not taken as the annotations")
    page.drop("router.def", definition, modified_ms)
    check(page.annotations() == ("router.toml", toml), "a definition file dropped after router.toml lost it")
    # Any file dropped on the annotations editor is the annotations file, its text the file's
    # alone (the editor does not add it where it fell as well).
    page.drop_files([("acme-notes.txt", toml)], modified_ms, target="#annotations-editor .cm-content")
    check(page.annotations() == ("acme-notes.txt", toml), "a file dropped on the annotations editor gave %r" % (
        page.annotations(),))
    time.sleep(0.3)  # time for the editor's own reading of a dropped file, were it to do one
    text = page.script("return window.travixPage.annotationsEditor.state.doc.toString()")
    check(text.encode() == toml, "the annotations editor holds %d bytes after the drop, not the file's %d" % (
        len(text.encode()), len(toml)))
    check(page.script("return window.travixPage.editor.state.doc.toString()").encode() == definition,
          "a file dropped on the annotations editor changed the definition editor")


def test_page_tree_cut_short(page, native, source):
    """A blank line after the header ends travix's run there: the tree holds what travix's MIB
    holds, and says it is cut short at that line and how many placed after it are left out."""
    data = (b"acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nsys.descr = s, 2\n\n"
            b"sys.uptime = q, 3\nif_table.if_count = i, 10\n")
    page.drop("cut.def", data, 0)
    expected = native.everything("cut.def", data, 0)
    wanted = sorted((name, oid) for name, oid, _ in mib_items(expected["mib"]))
    drawn = sorted((name, oid) for name, oid, _, _ in page.tree_rows())
    check(drawn == wanted, "the cut tree differs from travix's MIB:\npage   %s\nnative %s" % (drawn, wanted))
    # sys-uptime, the if-table node and if-count are placed after the stop.
    count = page.driver.find_element(By.ID, "tree-count").text
    check(count == "%d nodes and objects, cut short: travix stops at line 7, and the 3 placed after it are not "
          "in its MIB" % len(wanted), "the tree's count says %r" % count)
    stops = [f for f in page.findings_listed() if f["line"] == 7 and f["severity"] == "error"]
    check(len(stops) == 1, "no error listed at the blank line 7: %s" % page.findings_listed())


def test_page_bad_input(page, native, source):
    """Bytes that are not text, or not UTF-8, or nothing at all, and names that look like an
    option or standard input: a clear word and travix's own result; a file too large: refused with its size, the page still working."""
    cases = [
        ("binary.png", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR" + bytes(range(256)) * 4, "NUL bytes"),
        ("latin1.def", "acme = 555\nrouter = 5\nver = 2\nbld = 7\ncaf\xe9.temp = i, 1\n".encode("latin-1"),
         "not UTF-8 text"),
        ("empty.def", b"", ""),
        ("crlf.def", b"acme = 555\r\nrouter = 5\r\nver = 2\r\nbld = 7\r\nsys.name = s, 1\r\n", ""),
        ("no-newline.def", b"acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1", ""),
        # Names the programs' command lines would take for an option or for standard input.
        ("-router.def", (source / "examples" / "router.def").read_bytes(), ""),
        ("-", b"acme = 555\nrouter = 5\nver = 2\nbld = 7\nsys.name = s, 1\nsys.Up = q, 2\n", ""),
    ]
    for name, data, notice in cases:
        page.drop(name, data, 0)
        compare_with_native(page, native, name, data, 0, name)
        shown = page.notice()
        check((notice in shown) if notice else shown == "", "%s: the notice is %r" % (name, shown))

    before = page.runs()
    too_large = b"acme = 555\n" * (9 * 1024 * 1024 // 11 + 1)
    page.script("""
        const file = new File([new Uint8Array(arguments[0])], "huge.def");
        const transfer = new DataTransfer();
        transfer.items.add(file);
        document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    """, len(too_large))
    WebDriverWait(page.driver, PAGE_TIME_LIMIT).until(lambda driver: "huge.def" in page.notice())
    shown = page.notice()
    check("9.0 MB" in shown and "up to 8.0 MB" in shown, "the notice for a large file is %r" % shown)
    check(page.runs() == before, "the page ran the programs on a file it refused")
    # Still working: the next file converts.
    example = (source / "examples" / "router.def").read_bytes()
    page.drop("router.def", example, 0)
    compare_with_native(page, native, "router.def", example, 0, "router.def after a refusal")
    check(page.notice() == "", "the refusal's notice stayed after a good file")


def generated_definitions(records):
    lines = ["acme = 555", "router = 5", "ver = 2", "bld = 7"]
    for record in range(records):
        group, table, entry = record // 400, record // 20 % 20, record % 20
        lines.append("subsystem_%d.table_%d.entry_reading_value_%d = %s, %d" % (
            group, table, entry, "icslbq"[record % 5], entry + 1))
    return "\n".join(lines) + "\n"


def test_page_large_paste(page, native, source):
    """A paste of over a million characters (20,000 records): the page keeps answering while the
    worker runs, and shows the result travix gives. The example's annotations are cleared first:
    they name none of the pasted paths, and travix-dump would refuse the file for them."""
    before = page.runs()
    page.driver.find_element(By.ID, "annotations-clear").click()
    page.wait_for_runs(before + 1)
    text = generated_definitions(20000)
    check(len(text) >= 1000000, "the pasted text has only %d characters" % len(text))
    outcome = page.async_script("""
        const done = arguments[arguments.length - 1];
        const text = arguments[0];
        const page = window.travixPage;
        const before = page.runsShown;
        let last = performance.now();
        let longestGap = 0;
        const ticker = setInterval(() => {
            const now = performance.now();
            longestGap = Math.max(longestGap, now - last);
            last = now;
        }, 10);
        const transfer = new DataTransfer();
        transfer.setData("text/plain", text);
        const content = document.querySelector(".cm-content");
        content.focus();
        const view = window.travixPage.editor;
        view.dispatch({ selection: { anchor: 0, head: view.state.doc.length } });
        const pastedAt = performance.now();
        content.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
        const pasteMs = performance.now() - pastedAt;
        const watch = setInterval(() => {
            if (page.runsShown === before) return;
            clearInterval(watch);
            clearInterval(ticker);
            done({ pasteMs, shownMs: page.lastRun.shownAt - pastedAt, engine: page.lastRun.engineMs,
                   longestGap, length: view.state.doc.length });
        }, 5);
    """, text)
    print("paste of %d characters: editor %.0f ms; result shown %.0f ms after the paste; in the worker:"
          " travix %.0f ms, one walk %.0f ms (inside travix-check's) for travix-check %.0f ms,"
          " travix-dump %.0f ms, tree %.0f ms (%.0f ms in all); longest wait of a 10 ms timer on the page"
          " %.0f ms" % (
              outcome["length"], outcome["pasteMs"], outcome["shownMs"], outcome["engine"]["travix"],
              outcome["engine"]["walk"], outcome["engine"]["check"], outcome["engine"]["dump"],
              outcome["engine"]["tree"], outcome["engine"]["all"], outcome["longestGap"]), flush=True)
    check(outcome["length"] == len(text), "the editor holds %d characters, not %d" % (outcome["length"], len(text)))
    check(outcome["engine"]["check"] < 1000, "travix-check took %.0f ms in the page" % outcome["engine"]["check"])
    check(outcome["longestGap"] < 1000, "the page did not answer for %.0f ms" % outcome["longestGap"])
    check(outcome["shownMs"] < 10000, "the result took %.0f ms to show" % outcome["shownMs"])
    mib = page.output("mib")
    expected = native.everything("router.def", text.encode(), 0)
    check(mib == expected["mib"], "the pasted file's MIB differs from travix's: " + first_difference(mib, expected["mib"]))
    check(page.script("return document.querySelectorAll('#tree .tree-row').length") < 2000,
          "a large tree was drawn whole at once")


def test_page_offline(page, native, source):
    """The page runs with the network gone: it asks for nothing (every test checks that too),
    its policy forbids any request, and a blocked fetch is refused by the browser itself."""
    page.driver.execute_cdp_cmd("Network.enable", {})
    page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    page.driver.get(page.url)
    page.wait_for_runs(1)
    examples = sorted((source / "examples").rglob("*.def"))
    for path in examples:
        page.drop(path.name, path.read_bytes(), 0)
        compare_with_native(page, native, path.name, path.read_bytes(), 0, path.name + " offline")
        rows = page.script("return document.querySelectorAll('#tree .tree-row').length")
        check(rows > 0, path.name + " offline: no tree drawn")
    print("%d example files converted, checked and drawn with the network off" % len(examples))
    refused = page.async_script("""
        const done = arguments[arguments.length - 1];
        fetch("https://example.com/").then(() => done("fetched"), (error) => done("refused"));
    """)
    check(refused == "refused", "a request from the page was not refused")
    policy = page.script(
        "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
    check("default-src 'none'" in policy and "connect-src data: blob:" in policy,
          "the page's policy allows requests: " + policy)


def test_page_layout(page, native, source):
    """Readable at 200% zoom (half the width in CSS pixels) without sideways scrolling, and
    dark colours when the system asks for them."""
    page.driver.set_window_size(700, 900)
    overflow = page.script("return document.documentElement.scrollWidth - window.innerWidth")
    check(overflow <= 0, "at 200%% zoom the page is %d pixels wider than the window" % overflow)
    light = page.script("return getComputedStyle(document.body).backgroundColor")
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    dark = page.script("return getComputedStyle(document.body).backgroundColor")
    editor_dark = page.script("return getComputedStyle(document.querySelector('.cm-editor')).colorScheme")
    check(light == "rgb(255, 255, 255)" and dark != light, "colours: light %s, dark %s" % (light, dark))
    print("background light %s, dark %s; editor colour scheme %s" % (light, dark, editor_dark))


TESTS = {name[len("test_"):]: function for name, function in globals().items() if name.startswith("test_page_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--chromedriver", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--only", choices=sorted(TESTS), action="append")
    parser.add_argument("--screenshot", help="write a screenshot of the worked example here")
    options = parser.parse_args()
    page = Page(options)
    try:
        if options.screenshot:
            page.driver.get_screenshot_as_file(options.screenshot)
        for name in options.only or sorted(TESTS):
            print("== " + name, flush=True)
            TESTS[name](page, Native(options.native), Path(options.source))
        page.collect_requests()
        # The page and its worker ask for their own file, blobs and data only; and nothing in the
        # browser (its own pages, chrome://, included) reaches for the network.
        own = [url for document, url in page.requests if document.startswith(("file:", "blob:"))]
        foreign = [url for url in own if not url.startswith(("file:", "blob:", "data:"))]
        network = [url for _, url in page.requests if re.match(r"(https?|wss?|ftp):", url)]
        if check(not foreign and not network, "requests beyond the page: %s" % (foreign + network)[:10]):
            print("requests made by the page: %d, all to its own file, blobs or data; none to a network" % len(own))
        errors = [entry["message"] for entry in page.driver.get_log("browser") if entry["level"] == "SEVERE"
                  and "example.com" not in entry["message"]]
        check(not errors, "the browser's console reported errors: %s" % errors[:5])
    finally:
        page.close()
    if failures:
        print("%d failures" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
