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
  narrow_bounds   a string longer than its size (wrongLength), an integer out of its range and
                  one in range but not of its enumeration (wrongValue), and values that fit
  bench           20,000 objects: a full snmpbulkwalk within a time limit, and the subagent's
                  memory flat over 10,000 GET requests
  master_restart  the master agent stopped and started again: the subagent connects anew and
                  serves every object, a value set before the restart kept

Usage: agent_proof_test.py --scenario NAME --agent PROGRAM --dump TRAVIX_DUMP
                           --definition FILE --module NAME --snmpd PROGRAM --mibs DIR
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

    def __init__(self, dump, definition, name, folder):
        self.name = name
        self.folder = folder
        self.objects = []  # (descriptor, number, oid, smi type), in OID order
        environment = dict(os.environ, SOURCE_DATE_EPOCH="1765584000")
        module_path = os.path.join(folder, name + ".txt")
        header_path = os.path.join(folder, name + ".h")
        for form, path in (("smiv2", module_path), ("c", header_path)):
            status, _, err = run([dump, "-f", form, "-m", name, "-o", path, definition],
                                 env=environment)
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


def scenario_narrow_bounds(failures, manager, module):
    contact, ttl, alarm = (oid_of(module, name) for name in ("sysContact", "ipDefaultTtl",
                                                             "fanAlarm"))
    set_error(failures, manager, contact, "s", "123456789", "wrongLength")
    set_holds(failures, manager, contact, "s", "12345678", '"12345678"')
    set_holds(failures, manager, contact, "s", "", '""')
    for value in ("0", "256", "-1"):
        set_error(failures, manager, ttl, "i", value, "wrongValue")
    set_holds(failures, manager, ttl, "i", "255", "INTEGER: 255")
    for value in ("2", "0", "4"):
        set_error(failures, manager, alarm, "i", value, "wrongValue")
    set_holds(failures, manager, alarm, "i", "3", "INTEGER: 3")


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
    arguments = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="travix-agent-")
    agents = Agents(arguments.snmpd, arguments.agent, folder)
    # A signal (ctest's timeout) ends the run through the same cleanup as an error.
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, lambda *_: sys.exit("stopped by a signal"))
    failures = Failures()
    try:
        module = Module(arguments.dump, arguments.definition, arguments.module, folder)
        agents.start_master()
        agents.start_agent()
        manager = Manager(agents, module, arguments.mibs)
        if not manager.wait_for(oid_of(module, module.objects[0][0])):
            raise SystemExit("the subagent did not come up: " + agents.log("agent.log")
                             + agents.log("snmpd.log"))
        if arguments.scenario == "router":
            scenario_router(failures, manager, module)
        elif arguments.scenario == "narrow_bounds":
            scenario_narrow_bounds(failures, manager, module)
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
