"""What each SNMP tool makes of the MIB travix writes from each file in proofs/.

One row a proof file, named as the file; in it, for every tool, what the tool was measured to
do: the message it prints, the module it refuses, the name it resolves to another OID, the
object it drops or holds without a type, or that it loads everything as placed. Measured with
net-snmp 5.9.3, libsmi 0.4.8, pysmi 0.3.2 with pysnmp 4.4.12 and the npm module net-snmp 3.29.2.
"""

import os
import re

ENTERPRISES = "1.3.6.1.4.1"
BUILD = ENTERPRISES + ".555.5.2.7"  # the build node of the proofs' headers (but negative-arc's)


def oid(text):
    """An expected OID, written short: `B.' stands for the build node, `E.' for enterprises."""
    return re.sub(r"^B(?=\.|$)", BUILD, re.sub(r"^E(?=\.|$)", ENTERPRISES, text))


class Says:
    """The tool prints a message matching the pattern."""

    def __init__(self, pattern):
        self.pattern = pattern

    def problems(self, loaded, tree):
        if re.search(self.pattern, loaded.messages):
            return []
        return [f"expected a message matching /{self.pattern}/, got: "
                f"{loaded.messages.strip()[:300] or 'nothing'}"]


class Silent:
    """The tool prints nothing at all: it gives no sign of what went wrong."""

    def problems(self, loaded, tree):
        return [] if not loaded.messages.strip() else [f"expected no message, got: "
                                                       f"{loaded.messages.strip()[:300]}"]


class Refused:
    """The tool takes nothing of the module: no name of it resolves."""

    def problems(self, loaded, tree):
        return [] if loaded.refused else [f"expected the module refused, yet it resolves "
                                          f"{sorted(loaded.resolved)[:5]}..."]


class Resolves:
    """The tool resolves the name to this OID (for a fault: not the OID placement gave it)."""

    def __init__(self, name, expected):
        self.name, self.expected = name, oid(expected)

    def problems(self, loaded, tree):
        got = loaded.resolved.get(self.name)
        if got == self.expected:
            return []
        return [f"expected {self.name} resolved to {self.expected}, got {got or 'nothing'}"]


class Missing:
    """The name does not resolve: the tool dropped it, or it never reached the MIB."""

    def __init__(self, name):
        self.name = name

    def problems(self, loaded, tree):
        got = loaded.resolved.get(self.name)
        return [] if got is None else [f"expected {self.name} missing, it resolves to {got}"]


class Untyped:
    """The name resolves, but not to an object with a syntax the tool knows."""

    def __init__(self, name):
        self.name = name

    def problems(self, loaded, tree):
        if self.name not in loaded.resolved:
            return [f"expected {self.name} to resolve (without a type), it does not"]
        return [f"expected {self.name} without a type, it has one"] if (
            self.name in loaded.typed) else []


class AsPlaced:
    """The tool loads the module and resolves every name to the OID placement gave it."""

    def problems(self, loaded, tree):
        found = []
        if loaded.refused:
            return [f"expected the module loaded, it was refused: {loaded.messages.strip()[:300]}"]
        for name, _, _, _, placed in tree.assignments:
            expected = ".".join(str(arc) for arc in placed)
            got = loaded.resolved.get(name)
            if got != expected:
                found.append(f"expected {name} at {expected} as placed, got {got or 'nothing'}")
        return found


AS_PLACED = AsPlaced()

PROOFS = {
    "duplicate-name-resumed-subtree": {
        "net-snmp": [Says(r"Warning: a\.1 is both a-z and a-x"), Resolves("a-x", "B.3.1")],
        "libsmi": [Says(r"redefinition of identifier `a'"), Missing("a-z")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: a at")],
        "npm": [Resolves("a", "B.3"), Resolves("a-x", "B.1.1")],
    },
    "duplicate-name-repeated-record": {
        "net-snmp": [Silent(), Resolves("sys-name", "B.1.1")],
        "libsmi": [Says(r"redefinition of identifier `sys-name'"), Resolves("sys-name", "B.1.1")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: sys_name")],
        "npm": [Resolves("sys-name", "B.1.3")],
    },
    "duplicate-name-header": {
        "net-snmp": [Silent(), Resolves("sys-name", "E.555.5.1.1")],
        "libsmi": [Says(r"redefinition of identifier `router'"),
                   Resolves("sys-name", "E.555.5.1.1")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: router")],
        "npm": [Resolves("router", "E.555.5.2.7")],
    },
    "duplicate-name-object-then-node": {
        "net-snmp": [Silent(), Resolves("fan-speed", "B.1.1"), Resolves("fan-speed-max", "B.1.2.1")],
        "libsmi": [Says(r"redefinition of identifier `fan-speed'"),
                   Resolves("fan-speed-max", "B.1.1.1")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: fan_speed")],
        "npm": [Resolves("fan-speed", "B.1.2"), Untyped("fan-speed")],
    },
    "empty-name": {
        "net-snmp": [Refused(), Says(r"Bad operator")],
        "libsmi": [Says(r"syntax error, unexpected OBJECT"), Resolves("c", "1")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type OBJECT,")],
        "npm": [Refused(), Says(r"TypeError")],
    },
    "hyphen-name-empty-component": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"identifier `a-' illegally ends in a hyphen"), Missing("a--b")],
        "pysmi": [Refused(), Says(r"Identifier should not end with '-': a-")],
        "npm": [Missing("a--b"), Resolves("sys-name", "B.2.1.1")],
    },
    "hyphen-name-double-underscore": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"identifier `g-' illegally ends in a hyphen"), Missing("g--h")],
        "pysmi": [AS_PLACED],
        "npm": [Missing("g--h"), Resolves("sys-name", "B.2"), Resolves("fan-count", "B.3.1")],
    },
    "hyphen-name-underscore-beside-dot": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"identifier `k-' illegally ends in a hyphen"), Missing("k--m")],
        "pysmi": [AS_PLACED],
        "npm": [Missing("k--m"), Resolves("sys-name", "B.2.1")],
    },
    "hyphen-name-trailing-dot": {
        "net-snmp": [AS_PLACED],
        "libsmi": [AS_PLACED, Says(r"identifier `d-' illegally ends in a hyphen")],
        "pysmi": [Refused(), Says(r"Identifier should not end with '-': d-")],
        "npm": [AS_PLACED],
    },
    "hyphen-name-trailing-underscore": {
        "net-snmp": [AS_PLACED],
        "libsmi": [AS_PLACED, Says(r"identifier `fan-' illegally ends in a hyphen")],
        "pysmi": [Refused(), Says(r"Identifier should not end with '-': fan-")],
        "npm": [AS_PLACED],
    },
    "upper-case-start": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"`Fan' should start with a lower case letter"), Missing("Fan-count")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type OBJECT_TYPE")],
        "npm": [AS_PLACED],
    },
    "digit-start": {
        "net-snmp": [AS_PLACED],
        "libsmi": [Says(r"syntax error, unexpected NUMBER"), Missing("2g"), Missing("2g-rssi")],
        "pysmi": [Refused(), Says(r"pysnmp: SyntaxError")],
        "npm": [AS_PLACED],
    },
    "invalid-character-header-underscore": {
        "net-snmp": [Refused(), Says(r"Bad operator \(_\)")],
        "libsmi": [AS_PLACED, Says(r"identifier `my_corp' must not contain an underscore")],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "invalid-character-colon": {
        "net-snmp": [Refused(), Says(r"Bad operator \(:\)")],
        "libsmi": [Says(r"syntax error"), Missing("port-eth0:1")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type :")],
        "npm": [AS_PLACED],
    },
    "invalid-character-slash": {
        "net-snmp": [Refused(), Says(r"Bad operator \(/\)")],
        "libsmi": [Says(r"lexically unexpected character"), Missing("sys-name/short")],
        "pysmi": [Refused(), Says(r"Illegal character '/'")],
        "npm": [AS_PLACED],
    },
    "reserved-word": {
        "net-snmp": [Refused(), Says(r"current \(is a reserved word\)")],
        "libsmi": [AS_PLACED],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "reserved-word-from-underscores": {
        "net-snmp": [Refused(), Says(r"read-only \(is a reserved word\)")],
        "libsmi": [AS_PLACED],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "reserved-word-keyword": {
        "net-snmp": [Says(r"OBJECT-TYPE \(is a reserved word\)"), Resolves("sys-name", "B.1.1"),
                     Missing("END"), Missing("fan-count")],
        "libsmi": [Says(r"syntax error, unexpected OBJECT_TYPE, expecting \$end"),
                   Resolves("sys-name", "B.1.1"), Missing("END"), Missing("fan-count")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type OBJECT_TYPE")],
        "npm": [AS_PLACED],
    },
    "negative-arc": {
        "net-snmp": [Resolves("acme", "E.18446744073709551320")],
        "libsmi": [Says(r"syntax error, unexpected NEGATIVENUMBER"), Resolves("acme", "0")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type NEGATIVENUMBER, value -296")],
        "npm": [Resolves("acme", "E.-296")],
    },
    "shadows-header": {
        "net-snmp": [Silent(), Resolves("ver", "B.2")],
        "libsmi": [Says(r"redefinition of identifier `ver'"), Resolves("ver", "E.555.5.2")],
        "pysmi": [Refused(), Says(r"Duplicate symbol found: ver")],
        "npm": [Resolves("ver", "B.2")],
    },
    "run-stopped": {tool: [AS_PLACED, Missing("sys-descr")]
                    for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "line-too-long": {tool: [AS_PLACED, Missing("sys-descr")]
                      for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "scan-error": {tool: [AS_PLACED, Missing("sys-descr"), Missing("sys-contact")]
                   for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "scan-error-header": {
        "net-snmp": [Refused(), Says(r"Failed to parse MIB file")],
        "libsmi": [Refused(), Says(r"syntax error, unexpected END")],
        "pysmi": [Refused(), Says(r"Bad grammar near token type END")],
        "npm": [Refused(), Says(r"no module ZORVEN")],
    },
    "unknown-type": {tool: [AS_PLACED, Missing("sys-descr"), Resolves("sys-contact", "B.1.2")]
                     for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "names-open-node": {tool: [AS_PLACED, Untyped("sys")]
                        for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "long-name": {
        "net-snmp": [AS_PLACED],
        "libsmi": [AS_PLACED, Says(r"must not be longer that 64 characters")],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "counter64": {
        "net-snmp": [AS_PLACED, Says(r"No known translation for type \(COUNTER64\)"),
                     Untyped("sys-uptime")],
        "libsmi": [AS_PLACED, Says(r"unknown type `COUNTER64'")],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED, Untyped("sys-uptime")],
    },
    # Every tool takes the wrapped number as it is: arc 0, without a word.
    "number-wraps": {tool: [Resolves("acme", "E.0"), Resolves("sys-name", "E.0.5.2.7.1.1")]
                     for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "number-text": {tool: [Resolves("acme", "E.41")]
                    for tool in ("net-snmp", "libsmi", "pysmi", "npm")},
    "smi-name": {
        "net-snmp": [Silent(), AS_PLACED],
        "libsmi": [Says(r"redefinition of identifier `::iso'"), AS_PLACED],
        "pysmi": [Resolves("iso", "B.2"), Resolves("iso-country", "1.1")],
        "npm": [Resolves("iso", "B.2"), Resolves("iso-country", "1.1")],
    },
    "smi-name-rfc1155": {
        "net-snmp": [Silent(), AS_PLACED],
        "libsmi": [Says(r"redefinition of identifier `RFC1155-SMI::org'"), AS_PLACED],
        "pysmi": [AS_PLACED],
        "npm": [AS_PLACED],
    },
    "tool-code-name": {
        "net-snmp": [Silent(), AS_PLACED],
        "libsmi": [AS_PLACED],
        "pysmi": [Refused(), Says(r"pysnmp: MibLoadError")],
        "npm": [AS_PLACED],
    },
}



def read_checks():
    """travix-check's checks and their severities, from its table (check/checks.def)."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "check",
                        "checks.def")
    with open(path) as handle:
        table = handle.read()
    return re.findall(r'^CHECK\(\w+, "([a-z0-9-]+)", (Error|Warning)', table, re.MULTILINE)


# travix-check's names for what it finds; the warnings are what a strict tool reports while every
# name still resolves.
CHECKS = tuple(name for name, _ in read_checks())
WARNINGS = tuple(name for name, severity in read_checks() if severity == "Warning")
# Proofs of a check that is an error only where a tool misplaces an object: an object org is
# placed right by every tool, so its finding is a warning.
WARNING_PROOFS = ("smi-name-rfc1155",)
# Proofs whose fault cannot come alone: an ASN.1 keyword is written in capitals.
ALSO_FOUND = {"reserved-word-keyword": {("error", "upper-case-start")}}


def check_of(proof):
    return max((name for name in CHECKS if proof == name or proof.startswith(name + "-")),
               key=len, default=None)
