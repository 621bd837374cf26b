"""Loads one MIB file written by travix into a real SNMP tool and says what the tool made of it.

Every loader returns a Loaded: whether the tool refused the module, everything it printed, the
OID it resolves each asked-for name to, and which names it holds as objects with a syntax. A
loader returns None when its tool is not installed; `missing' names the Debian package.
"""

import json
import os
import re
import shutil
import subprocess
import sys

MODULE = "ZORVEN"
HERE = os.path.dirname(os.path.abspath(__file__))


class Loaded:
    def __init__(self, refused=False, messages="", resolved=None, typed=None):
        self.refused = refused  # the tool did not take the module at all
        self.messages = messages  # what the tool printed while reading it
        self.resolved = resolved or {}  # name -> dotted OID, no leading dot
        self.typed = set(typed or ())  # names held as objects with a known syntax


# A tool or program that runs longer than this fails the test (subprocess.TimeoutExpired) instead
# of holding up the run.
TIME_LIMIT = 600


def run(command, **options):
    options.setdefault("timeout", TIME_LIMIT)
    done = subprocess.run(command, capture_output=True, text=True, errors="replace", **options)
    return done.returncode, done.stdout, done.stderr


class NetSnmp:
    """net-snmp's snmptranslate, with the project's RFC1155-SMI and nothing of the machine's."""

    name = "net-snmp"
    package = "snmp"

    def __init__(self, mib_dirs, work):
        self.program = shutil.which("snmptranslate")
        self.mib_dirs = mib_dirs
        self.environment = dict(os.environ)
        for variable in ("MIBS", "MIBDIRS", "SNMP_PERSISTENT_FILE"):
            self.environment.pop(variable, None)
        settings = os.path.join(work, "snmp-settings")
        persistent = os.path.join(work, "snmp-persistent")
        os.makedirs(settings, exist_ok=True)
        os.makedirs(os.path.join(persistent, "cert_indexes"), exist_ok=True)
        self.environment["SNMPCONFPATH"] = settings
        self.environment["SNMP_PERSISTENT_DIR"] = persistent

    def available(self):
        return self.program is not None

    def version(self):
        return run([self.program, "-V"])[2].strip()

    def translate(self, mib_path, *arguments):
        return run([self.program, "-M", self.mib_dirs, "-m", mib_path, *arguments],
                   env=self.environment)

    def load(self, mib_path, names):
        # -PW adds the warnings -Pw leaves out, among them types it cannot translate.
        _, _, messages = self.translate(mib_path, "-PW", "-Tp")
        loaded = Loaded(messages=messages)
        for name in names:
            status, output, _ = self.translate(mib_path, "-On", "-Td", f"{MODULE}::{name}")
            lines = output.splitlines()
            if status != 0 or not lines:
                continue
            loaded.resolved[name] = lines[0].lstrip(".")
            if any(line.lstrip().startswith("SYNTAX") for line in lines):
                loaded.typed.add(name)
        loaded.refused = not loaded.resolved
        return loaded


class Libsmi:
    """libsmi: smilint's messages, and the identifiers smidump lists (what it kept)."""

    name = "libsmi"
    package = "smitools"
    NON_OBJECT_KINDS = {"node", "type", "module"}

    def __init__(self, mib_dirs, work):
        self.smilint = shutil.which("smilint")
        self.smidump = shutil.which("smidump")
        self.environment = dict(os.environ, SMIPATH=mib_dirs)

    def available(self):
        return self.smilint is not None and self.smidump is not None

    def version(self):
        return run([self.smilint, "-V"])[1].strip()

    def load(self, mib_path, names):
        _, output, errors = run([self.smilint, "-l", "9", mib_path], env=self.environment)
        loaded = Loaded(messages=output + errors)
        # -k: list what was kept even after errors, which is what a consumer of libsmi gets.
        _, listing, _ = run([self.smidump, "-k", "-f", "identifiers", mib_path],
                            env=self.environment)
        for line in listing.splitlines():
            fields = line.split()
            if len(fields) == 4 and fields[0] == MODULE:
                _, name, kind, oid = fields
                loaded.resolved.setdefault(name, oid)
                if kind not in self.NON_OBJECT_KINDS:
                    loaded.typed.add(name)
        loaded.refused = not loaded.resolved
        return loaded


def python_with(*modules):
    """An interpreter that imports the given modules: Debian's packages live in /usr/bin/python3,
    which may not be the python3 first on PATH."""
    probe = "import " + ", ".join(modules)
    for candidate in (sys.executable, "/usr/bin/python3", shutil.which("python3")):
        if candidate and os.path.exists(candidate) and run([candidate, "-c", probe])[0] == 0:
            return candidate
    return None


class Pysmi:
    """pysmi compiling the module to pysnmp code from local sources only, then pysnmp loading it."""

    name = "pysmi"
    package = "python3-pysmi python3-pysnmp4"

    def __init__(self, mib_dirs, work):
        self.python = python_with("pysmi", "pysnmp")
        self.mib_dirs = mib_dirs
        self.work = work

    def available(self):
        return self.python is not None

    def version(self):
        probe = "import pysmi, pysnmp; print('pysmi', pysmi.__version__, 'pysnmp', pysnmp.__version__)"
        return run([self.python, "-c", probe])[1].strip()

    def load(self, mib_path, names):
        folder = os.path.join(os.path.dirname(mib_path), "pysmi")
        status, output, errors = run([self.python, os.path.join(HERE, "pysmi_load.py"),
                                      mib_path, self.mib_dirs, folder])
        if status != 0:
            raise RuntimeError(f"pysmi_load.py failed: {errors}")
        return from_json(output)


class NpmNetSnmp:
    """The npm module net-snmp's ModuleStore, found through NODE_PATH or the given folder."""

    name = "npm"

    def __init__(self, node_modules):
        self.node = shutil.which("node")
        self.package = (f"nodejs; the npm module net-snmp is not in {node_modules or 'NODE_PATH'},"
                        " where the build installs it when npm is found and TRAVIX_NPM_TESTS is on")
        self.environment = dict(os.environ)
        paths = [p for p in (node_modules, os.environ.get("NODE_PATH")) if p]
        self.environment["NODE_PATH"] = os.pathsep.join(paths)

    def available(self):
        if self.node is None:
            return False
        return run([self.node, "-e", "require.resolve('net-snmp')"], env=self.environment)[0] == 0

    def version(self):
        probe = "console.log('net-snmp', require('net-snmp/package.json').version)"
        return run([self.node, "-e", probe], env=self.environment)[1].strip()

    def load(self, mib_path, names):
        status, output, errors = run([self.node, os.path.join(HERE, "npm_load.js"), mib_path],
                                     env=self.environment)
        if status != 0:
            raise RuntimeError(f"npm_load.js failed: {errors}")
        return from_json(output)


def from_json(text):
    fields = json.loads(text)
    return Loaded(fields["refused"], fields["messages"], fields["resolved"], fields["typed"])


def mib_names(mib_path):
    """Every name the MIB file assigns, in file order, once each."""
    with open(mib_path, "rb") as handle:
        text = handle.read().decode("latin-1")
    names = re.findall(r"^(\S*)(?:\t\tOBJECT IDENTIFIER ::=| OBJECT-TYPE$)", text, re.MULTILINE)
    return list(dict.fromkeys(names))
