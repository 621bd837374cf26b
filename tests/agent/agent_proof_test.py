#!/usr/bin/env python3
"""The example subagent behind a real snmpd, asked by real managers.

A master agent of its own (snmpd with a configuration in a temporary folder, listening on
127.0.0.1 at a free port only, AgentX on a socket in that folder) and the subagent are started,
and stopped at the end whatever happens. Then, by scenario:

  router          snmpwalk with the strict module loaded gives every object under its descriptor
                  with the module's type and the value the store starts with; snmpget of each;
                  a SET of a string and of an integer holds; a read-only object (notWritable), a
                  value of another type (wrongType) and an OID with no object (noCreation) are
                  refused; pysnmp walks the same OIDs, types and values, and sees a refusal too
  annotated       the subagent built with an annotations file (tests/agent/annotated_router.toml):
                  its header says what net-snmp reads in the annotated strict module (each
                  object's type, access, ranges or sizes, named numbers and default); snmpwalk
                  shows the module's labels and each object at its default; a SET refused for a
                  length outside the sizes or between two of them (wrongLength), a value outside
                  the ranges, between two of them or not of the enumeration (wrongValue), a
                  read-only object (notWritable); values that fit hold; an accessible-for-notify
                  object is neither read (noSuchObject, passed by in a walk) nor written
  bench           20,000 objects: a full snmpbulkwalk within a time limit, and the subagent's
                  memory flat over 10,000 GET requests
  master_restart  the master agent stopped and started again: the subagent connects anew and
                  serves every object, a value set before the restart kept

Usage: agent_proof_test.py --scenario NAME --agent PROGRAM --dump TRAVIX_DUMP
                           --definition FILE --module NAME --snmpd PROGRAM --mibs DIR
                           [--annotations FILE]
"""

import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

BULKWALK_LIMIT_SECONDS = 30
RSS_GROWTH_LIMIT_KB = 512
RECONNECT_LIMIT_SECONDS = 60
GET_REQUESTS = 10000
COUNTER_BASE = 1 << 32

MANAGER_TYPES = {"Integer32": "INTEGER", "OCTET STRING": "STRING", "Counter64": "Counter64"}


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition


def run(command, env=None, timeout=60):
    result = subprocess.run(command, capture_output=True, text=True, env=env, timeout=timeout)
    return result.returncode, result.stdout, result.stderr


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Module:
    """What travix-dump writes of the definition file: the strict module (loaded by the
    managers) and the agent's header, read for each object's descriptor, number, OID and type."""

    def __init__(self, dump, definition, name, folder, annotations=None):
        self.name = name
        self.folder = folder
        annotate = ["--annotations", annotations] if annotations else []
        self.objects = []  # (descriptor, number, oid, smi type), in OID order
        environment = dict(os.environ, SOURCE_DATE_EPOCH="1765584000")
        module_path = os.path.join(folder, name + ".txt")
        header_path = os.path.join(folder, name + ".h")
        for form, path in (("smiv2", module_path), ("c", header_path)):
            status, _, err = run([dump, "-f", form, "-m", name, *annotate, "-o", path,
                                  definition], env=environment)
            if status != 0:
                raise SystemExit(f"travix-dump -f {form} {definition}: {status} {err}")
        with open(module_path) as handle:
            syntax = dict(re.findall(r"^(\w+) OBJECT-TYPE\n\s+SYNTAX\s+(Integer32|OCTET STRING|"
                                     r"Counter64)$", handle.read(), re.MULTILINE))
        with open(header_path) as handle:
            rows = re.findall(r'^    \{"(\w+)", (-?\d+|INT32_MIN), \w+, \w+, \d+, \{([\d, ]+)\}',
                              handle.read(), re.MULTILINE)
        for descriptor, number, arcs in rows:
            number = -2147483648 if number == "INT32_MIN" else int(number)
            oid = ".".join(arc.strip() for arc in arcs.split(","))
            self.objects.append((descriptor, number, oid, syntax.get(descriptor)))
        with open(header_path) as handle:
            self.header = handle.read()
        with open(header_path) as handle:
            build = re.search(r"_BUILD_OID\[\w+\] = \{([\d, ]+)\}", handle.read())
        self.build_oid = ".".join(arc.strip() for arc in build.group(1).split(","))

    def first_value(self, number, smi_type, descriptor):
        """The value the subagent's store starts with, as net-snmp's tools print it."""
        if smi_type == "Integer32":
            return str(number)
        if smi_type == "Counter64":
            return str(COUNTER_BASE + (number & 0xFFFFFFFF))
        return f'"{descriptor}"'


class Agents:
    """snmpd as master agent and the subagent, each in its own process group, stopped at the
    end whatever happens."""

    def __init__(self, snmpd, agent, folder):
        self.snmpd_program = snmpd
        self.agent_program = agent
        self.folder = folder
        self.port = free_port()
        self.socket_path = os.path.join(folder, "agentx")
        self.snmpd = None
        self.agent = None
        self.environment = dict(os.environ)
        for variable in ("MIBS", "MIBDIRS", "SNMPCONFPATH", "SNMP_PERSISTENT_FILE"):
            self.environment.pop(variable, None)
        persistent = os.path.join(folder, "persistent")
        os.makedirs(persistent, exist_ok=True)
        self.environment.update(SNMPCONFPATH=folder, SNMP_PERSISTENT_DIR=persistent, MIBS="")
        with open(os.path.join(folder, "snmpd.conf"), "w") as handle:
            handle.write(f"agentaddress udp:127.0.0.1:{self.port}\n"
                         "master agentx\n"
                         f"agentXSocket {self.socket_path}\n"
                         "agentXPerms 0600 0700\n"
                         "rwcommunity private 127.0.0.1\n")

    def start_master(self):
        log = open(os.path.join(self.folder, "snmpd.log"), "a")
        # -C: no configuration of the machine's; -f: in the foreground, so that it is ours to stop.
        self.snmpd = subprocess.Popen(
            [self.snmpd_program, "-f", "-C", "-c", os.path.join(self.folder, "snmpd.conf"),
             "-Lo"],
            stdout=log, stderr=subprocess.STDOUT, env=self.environment, start_new_session=True)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.socket_path):
            if self.snmpd.poll() is not None or time.monotonic() > deadline:
                raise SystemExit("snmpd did not start: " + self.log("snmpd.log"))
            time.sleep(0.05)

    def start_agent(self):
        log = open(os.path.join(self.folder, "agent.log"), "a")
        self.agent = subprocess.Popen([self.agent_program, "-x", self.socket_path, "-p", "1"],
                                      stdout=log, stderr=subprocess.STDOUT,
                                      env=self.environment, start_new_session=True)

    def stop_master(self):
        stop(self.snmpd)
        self.snmpd = None

    def stop(self):
        stop(self.agent)
        stop(self.snmpd)

    def log(self, name):
        try:
            with open(os.path.join(self.folder, name)) as handle:
                return handle.read()[-2000:]
        except OSError:
            return ""


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Manager:
    """net-snmp's command-line tools, with the strict module loaded from the test's folder and
    SMIv2's own modules, or numeric OIDs only."""

    def __init__(self, agents, module, mibs):
        self.target = f"127.0.0.1:{agents.port}"
        self.environment = dict(agents.environment)
        self.named = ["-M", f"{mibs}:{module.folder}", "-m", module.name]
        self.module = module

    def tool(self, program, *arguments, named=True, options=(), timeout=60):
        loaded = self.named if named else ["-M", "/nonexistent", "-m", "", "-On"]
        return run([program, "-v2c", "-c", "private", "-t", "3", "-r", "1", *loaded, *options,
                    self.target, *arguments], env=self.environment, timeout=timeout)

    def translate(self, *arguments):
        """snmptranslate with the module loaded: what net-snmp reads in it."""
        return run(["snmptranslate", *self.named, *arguments], env=self.environment)

    def wait_for(self, oid, seconds=20):
        """Until the subagent answers at `oid`: it has (re)connected and registered."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            status, out, _ = self.tool("snmpget", oid, named=False)
            if status == 0 and "No Such" not in out:
                return True
            time.sleep(0.2)
        return False


VARBIND = re.compile(r"^(?:(\S+)::)?([\w.]+) = ([\w-]+): ?(.*)$")


def parse_walk(text):
    """(module, name, type, value) of every line net-snmp's tools print."""
    rows = []
    for line in text.splitlines():
        match = VARBIND.match(line)
        if match:
            rows.append(match.groups())
    return rows


def expected_walk(module):
    return [(module.name, f"{descriptor}.0", MANAGER_TYPES[smi_type],
             module.first_value(number, smi_type, descriptor))
            for descriptor, number, _, smi_type in module.objects]


def check_walk(failures, manager, module, changed=None):
    status, out, err = manager.tool("snmpwalk", module.build_oid)
    walked = parse_walk(out)
    expected = expected_walk(module)
    for name, value in (changed or {}).items():
        expected = [(m, n, t, value if n == name else v) for m, n, t, v in expected]
    failures.check(status == 0, f"snmpwalk: status {status}: {err}")
    failures.check(len(walked) == len(module.objects),
                   f"snmpwalk gives {len(walked)} objects, the definition file {len(module.objects)}")
    for got, want in zip(walked, expected):
        if not failures.check(got == want, f"snmpwalk gives {got}, the module {want}"):
            break
    return walked


def set_error(failures, manager, oid, kind, value, error):
    status, out, err = manager.tool("snmpset", oid, kind, value, named=False)
    failures.check(status != 0 and f"Reason: {error}" in err,
                   f"SET {oid} {kind} {value!r}: expected {error}, got status {status} {out}{err}")


def set_holds(failures, manager, oid, kind, value, shown):
    status, out, err = manager.tool("snmpset", oid, kind, value, named=False)
    failures.check(status == 0, f"SET {oid} {kind} {value!r}: status {status} {err}")
    status, out, err = manager.tool("snmpget", oid, named=False)
    failures.check(status == 0 and out.strip().endswith(shown),
                   f"after SET {oid} {value!r}, GET gives {out.strip()} {err}")


def oid_of(module, descriptor):
    return next(oid for name, _, oid, _ in module.objects if name == descriptor) + ".0"


def pysnmp_walk(manager, module):
    """pysnmp's high-level API walking the build node: (oid, manager type, value) each."""
    from pysnmp import hlapi

    engine = hlapi.SnmpEngine()
    host, port = manager.target.split(":")
    rows = []
    for error, status, _, varbinds in hlapi.nextCmd(
            engine, hlapi.CommunityData("private"),
            hlapi.UdpTransportTarget((host, int(port)), timeout=3, retries=1),
            hlapi.ContextData(), hlapi.ObjectType(hlapi.ObjectIdentity(module.build_oid)),
            lexicographicMode=False, lookupMib=False):
        if error or status:
            raise SystemExit(f"pysnmp walk: {error or status.prettyPrint()}")
        for name, value in varbinds:
            kind = {"Integer": "INTEGER", "Integer32": "INTEGER", "OctetString": "STRING",
                    "Counter64": "Counter64"}.get(type(value).__name__, type(value).__name__)
            shown = f'"{value}"' if kind == "STRING" else str(int(value))
            rows.append((str(name), kind, shown))
    return rows


def pysnmp_set_error(manager, oid, value):
    from pysnmp import hlapi

    host, port = manager.target.split(":")
    error, status, _, _ = next(hlapi.setCmd(
        hlapi.SnmpEngine(), hlapi.CommunityData("private"),
        hlapi.UdpTransportTarget((host, int(port)), timeout=3, retries=1), hlapi.ContextData(),
        hlapi.ObjectType(hlapi.ObjectIdentity(oid), value), lookupMib=False))
    return str(error) if error else status.prettyPrint()


def scenario_router(failures, manager, module):
    walked = check_walk(failures, manager, module)
    for descriptor, _, _, _ in module.objects:
        status, out, err = manager.tool("snmpget", f"{module.name}::{descriptor}.0")
        rows = parse_walk(out)
        failures.check(status == 0 and len(rows) == 1 and rows[0] in walked,
                       f"snmpget {descriptor}.0: {out.strip()} {err.strip()}")
    # OIDs that name no instance, and GETNEXT from between the instances.
    first, second, last = module.objects[0][2], module.objects[1][2], module.objects[-1][2]
    probes = [("snmpget", first, "No Such Instance"),
              ("snmpget", first + ".1", "No Such Instance"),
              ("snmpget", first + ".0.0", "No Such Instance"),
              ("snmpget", module.build_oid + ".0", "No Such Object"),
              ("snmpget", module.build_oid + ".4294967295.0", "No Such Object"),
              ("snmpgetnext", module.build_oid, f".{first}.0 = "),
              ("snmpgetnext", first, f".{first}.0 = "),
              ("snmpgetnext", first + ".0", f".{second}.0 = "),
              ("snmpgetnext", first + ".0.7", f".{second}.0 = "),
              ("snmpgetnext", last + ".0", "")]
    for program, oid, answer in probes:
        status, out, err = manager.tool(program, oid, named=False)
        if answer:
            failures.check(status == 0 and answer in out, f"{program} {oid}: {out.strip()} {err}")
        else:
            failures.check(not out.startswith(f".{module.build_oid}."),
                           f"{program} {oid} stays in the subtree: {out.strip()}")
    by_type = {}
    for descriptor, _, _, smi_type in module.objects:
        by_type.setdefault(smi_type, descriptor)
    string, integer, counter = by_type["OCTET STRING"], by_type["Integer32"], by_type["Counter64"]
    set_holds(failures, manager, oid_of(module, string), "s", "edge router 7", '"edge router 7"')
    set_holds(failures, manager, oid_of(module, integer), "i", "-1200", "INTEGER: -1200")
    set_error(failures, manager, oid_of(module, counter), "i", "1", "notWritable")
    set_error(failures, manager, oid_of(module, string), "i", "5", "wrongType")
    set_error(failures, manager, oid_of(module, integer), "s", "five", "wrongType")
    set_error(failures, manager, module.build_oid + ".99.0", "i", "1", "noCreation")
    # A refused SET in the same request as a good one changes neither.
    status, _, err = manager.tool("snmpset", oid_of(module, integer), "i", "77",
                                  oid_of(module, counter), "i", "1", named=False)
    failures.check(status != 0 and "notWritable" in err, f"mixed SET: {status} {err}")
    changed = {f"{string}.0": '"edge router 7"', f"{integer}.0": "-1200"}
    walked = check_walk(failures, manager, module, changed)
    # The second manager.
    numeric = [(f"{oid}.0", kind, value) for (_, _, kind, value), (_, _, oid, _)
               in zip(walked, module.objects)]
    second = pysnmp_walk(manager, module)
    failures.check(second == numeric,
                   f"pysnmp walks {len(second)} objects that differ from snmpwalk's: "
                   f"{[row for row in second if row not in numeric][:3]}")
    from pysnmp.proto import rfc1902
    refusal = pysnmp_set_error(manager, oid_of(module, counter), rfc1902.Counter64(5))
    failures.check(refusal == "notWritable", f"pysnmp SET of a Counter64: {refusal}")
    refusal = pysnmp_set_error(manager, oid_of(module, string), rfc1902.Integer32(5))
    failures.check(refusal == "wrongType", f"pysnmp SET of an integer to a string: {refusal}")


INT32 = (-2**31, 2**31 - 1)
SMI_BOUNDS = {"INTEGER32": [INT32], "OCTET_STRING": [(0, 65535)], "COUNTER64": [(0, 0)]}
SYNTAX_TYPES = {"Integer32": "INTEGER32", "INTEGER": "INTEGER32", "OCTET STRING": "OCTET_STRING",
                "Counter64": "COUNTER64"}


def header_bounds(module):
    """What the header says of each object: {descriptor: (type, access, ranges, labels,
    default)}, the default as net-snmp's DEFVAL shows it (a label, a number or a string)."""
    prefix = module.name.replace("-", "_").upper()

    def number(text):
        return INT32[0] if text == "INT32_MIN" else INT32[1] if text == "INT32_MAX" else int(text)

    tables = {}
    for kind, name, body in re.findall(rf"^static const struct \w+_(enumeration|range) "
                                       rf"{prefix}_(\w+)_(?:ENUMERATIONS|RANGES)\[\] = "
                                       rf"\{{(.*)\}};$", module.header, re.MULTILINE):
        if kind == "enumeration":
            tables[name + "_ENUMERATIONS"] = [(label, int(value)) for label, value
                                              in re.findall(r'\{"(\w+)", (-?\d+)\}', body)]
        else:
            tables[name + "_RANGES"] = [(number(low), number(high)) for low, high
                                        in re.findall(r"\{(-?\w+), (-?\w+)\}", body)]
    rows = {}
    row = re.compile(rf'^    \{{"(\w+)", \S+, {prefix}_(\w+), {prefix}_(\w+), \d+, \{{[\d, ]+\}}, '
                     rf'(\S+), (\S+), (?:{prefix}_(\w+)|NULL), \d+, (?:{prefix}_(\w+)|NULL), \d+, '
                     rf'([01]), (\S+), (NULL|"[^"]*"), \d+\}},$', re.MULTILINE)
    for (descriptor, kind, access, low, high, labels_table, ranges_table, has_default,
         default_integer, default_octets) in row.findall(module.header):
        labels = tables.get(labels_table, [])
        ranges = tables.get(ranges_table) or [(number(low), number(high))]
        default = None
        if has_default == "1" and kind == "OCTET_STRING":
            default = default_octets
        elif has_default == "1":
            default = next((label for label, value in labels if value == int(default_integer)),
                           default_integer)
        rows[descriptor] = (kind, access.lower().replace("_", "-"), ranges, labels, default)
    return rows


def module_bounds(manager, module, descriptor):
    """What net-snmp reads of the object in the annotated strict module, in header_bounds' form."""
    status, out, err = manager.translate("-Td", f"{module.name}::{descriptor}")
    syntax = re.search(r"^  SYNTAX\t(Integer32|INTEGER|OCTET STRING|Counter64)\s*(.*?)\s*$", out,
                       re.MULTILINE)
    access = re.search(r"^  MAX-ACCESS\t(\S+)", out, re.MULTILINE)
    default = re.search(r"^  DEFVAL\t\{ (.*) \}$", out, re.MULTILINE)
    if status != 0 or not syntax or not access:
        return f"snmptranslate -Td {descriptor}: {status} {out} {err}"
    kind = SYNTAX_TYPES[syntax.group(1)]
    rest = syntax.group(2)
    labels = [(label, int(value)) for label, value in re.findall(r"(\w+)\((-?\d+)\)", rest)]
    ranges = [(int(low), int(high or low)) for low, high
              in re.findall(r"(-?\d+)(?:\.\.(-?\d+))?", rest)] if rest.startswith("(") else []
    if labels:
        ranges = [(min(v for _, v in labels), max(v for _, v in labels))]
    default_text = default.group(1).replace('\\"', '"') if default else None
    return (kind, access.group(1), ranges or SMI_BOUNDS[kind], labels, default_text)


# What snmpwalk shows of each object of annotated_router.toml at its first value, with the
# annotated module loaded: the default where the file gives one, else the record's number or
# descriptor brought within the bounds (nearest below first).
ANNOTATED_WALK = {
    "sysName": ("STRING", "sysName"),
    "sysDescr": ("STRING", "sysDescr"),
    "sysUptime": ("Counter64", str((1 << 32) + 3) + " centiseconds"),
    "sysContact": ("STRING", "sysContact"),
    "sysLocation": ("STRING", "rack 1"),
    "ifTableIfCount": ("INTEGER", "10"),
    "ifTableIfEntryIndex": ("INTEGER", "11"),
    "ifTableIfEntryDescr": ("STRING", "eth0"),
    "ifTableIfEntryMtu": ("INTEGER", "1500 octets"),
    "ifTableIfEntrySpeed": ("INTEGER", "14"),
    "ifTableIfEntryPhysAddr": ("STRING", ":".join(f"{b:x}" for b in b"ifTableIfEntryPhysAddr")),
    "ifTableIfEntryInOctets": ("Counter64", str((1 << 32) + 16) + " octets"),
    "ifTableIfEntryOutOctets": ("Counter64", str((1 << 32) + 17)),
    "ifTableIfEntryOperStatus": ("INTEGER", "testing(3)"),
    "ipForwarding": ("INTEGER", "notForwarding(2)"),
    "ipDefaultTtl": ("INTEGER", "64"),
    "ipRouteDest": ("STRING", "ipRo"),
    "ipRouteNextHop": ("STRING", "ipRouteNextHop"),
    "ipRouteMetric": ("INTEGER", "24"),
    "fanCount": ("INTEGER", "30"),
    "fanAlarm": ("INTEGER", "false(2)"),
}


def scenario_annotated(failures, manager, module):
    header = header_bounds(module)
    failures.check(len(header) == len(module.objects),
                   f"{len(header)} of the header's {len(module.objects)} rows read")
    for descriptor, told in header.items():
        read = module_bounds(manager, module, descriptor)
        failures.check(told == read, f"{descriptor}: the header says {told}, the module {read}")
    status, out, err = manager.tool("snmpwalk", module.build_oid)
    walked = {name[:-2]: (kind, value.strip('"')) for _, name, kind, value in parse_walk(out)}
    differing = [(name, walked.get(name), shown) for name, shown in ANNOTATED_WALK.items()
                 if walked.get(name) != shown]
    extra = [name for name in walked if name not in ANNOTATED_WALK]
    failures.check(status == 0 and not differing and not extra,
                   f"snmpwalk: {status} {err}; (walked, expected) differ at {differing}; "
                   f"not expected: {extra}")
    named = {descriptor: f"{module.name}::{descriptor}.0" for descriptor, *_ in module.objects}
    status, out, err = manager.tool("snmpget", named["fanSpeedRpm"])
    failures.check("No Such Object" in out, f"GET of an accessible-for-notify object: {out} {err}")
    # SETs by name, so that net-snmp's own checks against the module do not refuse them first.
    oid = {descriptor: oid_of(module, descriptor) for descriptor, *_ in module.objects}
    refusals = [("sysLocation", "s", "123456789", "wrongLength"),
                ("ipRouteDest", "x", "0a000001ff", "wrongLength"),
                ("ipRouteDest", "x", "0a0000", "wrongLength"),
                ("ipRouteDest", "x", "00" * 8, "wrongLength"),
                ("ipDefaultTtl", "i", "0", "wrongValue"),
                ("ipDefaultTtl", "i", "100", "wrongValue"),
                ("ipDefaultTtl", "i", "256", "wrongValue"),
                ("ifTableIfEntryMtu", "i", "67", "wrongValue"),
                ("ipForwarding", "i", "3", "wrongValue"),
                ("ipForwarding", "i", "0", "wrongValue"),
                ("fanAlarm", "i", "0", "wrongValue"),
                ("fanAlarm", "i", "3", "wrongValue"),
                ("sysDescr", "s", "x", "notWritable"),
                ("ifTableIfCount", "i", "5", "notWritable"),
                ("fanCount", "i", "2", "notWritable"),
                ("ifTableIfEntryOperStatus", "i", "1", "notWritable"),
                ("fanSpeedRpm", "i", "1", "notWritable")]
    for descriptor, kind, value, error in refusals:
        set_error(failures, manager, oid[descriptor], kind, value, error)
    holds = [("sysLocation", "s", "12345678", '"12345678"'),
             ("sysLocation", "s", "", '""'),
             ("ipRouteDest", "x", "0a000001", "0A 00 00 01"),
             ("ipRouteDest", "x", "20010db8" + "00" * 12, "20 01 0D B8 " + "00 " * 11 + "00"),
             ("ipDefaultTtl", "i", "128", "INTEGER: 128"),
             ("ipDefaultTtl", "i", "1", "INTEGER: 1"),
             ("ifTableIfEntryMtu", "i", "9216", "INTEGER: 9216"),
             ("ipForwarding", "i", "1", "INTEGER: 1"),
             ("fanAlarm", "i", "1", "INTEGER: 1")]
    for descriptor, kind, value, shown in holds:
        set_holds(failures, manager, oid[descriptor], kind, value, shown)
    status, out, err = manager.tool("snmpget", named["ipForwarding"], named["fanAlarm"])
    failures.check("forwarding(1)" in out and "true(1)" in out,
                   f"labels after SET: {out} {err}")
    # A SET by label, as an operator gives it with the module loaded.
    status, out, err = manager.tool("snmpset", named["ipForwarding"], "=", "notForwarding")
    failures.check(status == 0 and "notForwarding(2)" in out, f"SET by label: {out} {err}")


def get_requests(manager, module, count):
    """`count` GET requests, one object each, round the table, over one socket; the number of
    answers that carry a value."""
    from pyasn1.codec.ber import decoder, encoder
    from pysnmp.proto import api

    protocol = api.protoModules[api.protoVersion2c]
    packets = []
    for _, _, oid, _ in module.objects[:200]:
        pdu = protocol.GetRequestPDU()
        protocol.apiPDU.setDefaults(pdu)
        protocol.apiPDU.setVarBinds(pdu, [(oid + ".0", protocol.Null(""))])
        message = protocol.Message()
        protocol.apiMessage.setDefaults(message)
        protocol.apiMessage.setCommunity(message, "private")
        protocol.apiMessage.setPDU(message, pdu)
        packets.append(encoder.encode(message))
    host, port = manager.target.split(":")
    answered = 0
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as channel:
        channel.settimeout(5)
        for index in range(count):
            channel.sendto(packets[index % len(packets)], (host, int(port)))
            answer, _ = channel.recvfrom(65535)
            if index % 100 == 0:
                reply, _ = decoder.decode(answer, asn1Spec=protocol.Message())
                pdu = protocol.apiMessage.getPDU(reply)
                _, value = protocol.apiPDU.getVarBinds(pdu)[0]
                answered += 0 if protocol.apiPDU.getErrorStatus(pdu) else 1
            else:
                answered += 1
    return answered


def resident_kb(process):
    with open(f"/proc/{process.pid}/status") as handle:
        return int(re.search(r"^VmRSS:\s+(\d+) kB", handle.read(), re.MULTILINE).group(1))


def scenario_bench(failures, manager, module, agents):
    started = time.monotonic()
    status, out, err = manager.tool("snmpbulkwalk", module.build_oid, named=False,
                                    options=["-Cr50"], timeout=BULKWALK_LIMIT_SECONDS * 4)
    seconds = time.monotonic() - started
    walked = parse_walk(out)
    failures.check(status == 0, f"snmpbulkwalk: status {status}: {err[-500:]}")
    failures.check(len(walked) == len(module.objects),
                   f"snmpbulkwalk gives {len(walked)} objects, the definition file "
                   f"{len(module.objects)}")
    failures.check([name for _, name, _, _ in walked] ==
                   [f".{oid}.0" for _, _, oid, _ in module.objects],
                   "snmpbulkwalk's OIDs are not the header's, in its order")
    failures.check(seconds <= BULKWALK_LIMIT_SECONDS,
                   f"snmpbulkwalk of {len(walked)} objects took {seconds:.1f} s, over the "
                   f"{BULKWALK_LIMIT_SECONDS} s limit")
    print(f"snmpbulkwalk of {len(walked)} objects: {seconds:.2f} s "
          f"(limit {BULKWALK_LIMIT_SECONDS} s)")
    get_requests(manager, module, 1000)  # the agent's buffers and caches at their working size
    before = resident_kb(agents.agent)
    started = time.monotonic()
    answered = get_requests(manager, module, GET_REQUESTS)
    seconds = time.monotonic() - started
    after = resident_kb(agents.agent)
    failures.check(answered == GET_REQUESTS, f"{answered} of {GET_REQUESTS} GETs answered")
    failures.check(after - before <= RSS_GROWTH_LIMIT_KB,
                   f"the subagent's memory grew from {before} kB to {after} kB over "
                   f"{GET_REQUESTS} GETs (limit {RSS_GROWTH_LIMIT_KB} kB)")
    print(f"{GET_REQUESTS} GETs in {seconds:.2f} s; subagent resident {before} kB before, "
          f"{after} kB after")


def scenario_master_restart(failures, manager, module, agents):
    string = next(name for name, _, _, kind in module.objects if kind == "OCTET STRING")
    set_holds(failures, manager, oid_of(module, string), "s", "kept", '"kept"')
    agents.stop_master()
    agents.start_master()
    started = time.monotonic()
    # net-snmp's subagent connects again on a timer of its own: about 15 s here.
    failures.check(manager.wait_for(oid_of(module, string), RECONNECT_LIMIT_SECONDS),
                   "the subagent did not serve again after the master restarted: "
                   + agents.log("agent.log"))
    print(f"the subagent served again {time.monotonic() - started:.1f} s after the master "
          f"restarted (limit {RECONNECT_LIMIT_SECONDS} s)")
    failures.check(agents.agent.poll() is None, "the subagent ended when the master restarted")
    check_walk(failures, manager, module, {f"{string}.0": '"kept"'})


def main():
    parser = argparse.ArgumentParser()
    for option in ("scenario", "agent", "dump", "definition", "module", "snmpd", "mibs"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--annotations")
    arguments = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="travix-agent-")
    agents = Agents(arguments.snmpd, arguments.agent, folder)
    # A signal (ctest's timeout) ends the run through the same cleanup as an error.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, lambda *_: sys.exit("stopped by a signal"))
    failures = Failures()
    try:
        module = Module(arguments.dump, arguments.definition, arguments.module, folder,
                        arguments.annotations)
        agents.start_master()
        agents.start_agent()
        manager = Manager(agents, module, arguments.mibs)
        if not manager.wait_for(oid_of(module, module.objects[0][0])):
            raise SystemExit("the subagent did not come up: " + agents.log("agent.log")
                             + agents.log("snmpd.log"))
        if arguments.scenario == "router":
            scenario_router(failures, manager, module)
        elif arguments.scenario == "annotated":
            scenario_annotated(failures, manager, module)
        elif arguments.scenario == "bench":
            scenario_bench(failures, manager, module, agents)
        elif arguments.scenario == "master_restart":
            scenario_master_restart(failures, manager, module, agents)
        else:
            raise SystemExit(f"unknown scenario {arguments.scenario}")
        failures.check(agents.agent.poll() is None, "the subagent ended: " + agents.log("agent.log"))
    finally:
        agents.stop()
        shutil.rmtree(folder, ignore_errors=True)
    for message in failures.messages:
        print("FAIL: " + message)
    print(f"{arguments.scenario}: {len(module.objects)} objects; {len(failures.messages)} failures")
    return 1 if failures.messages else 0


if __name__ == "__main__":
    sys.exit(main())
