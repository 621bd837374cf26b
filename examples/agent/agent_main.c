/* travix-agent-example: an AgentX subagent that serves every object of the module travix-dump's
 * header describes, under the build node, from a value store keyed by record number.
 *
 *   travix-agent-example [-x AGENTX_SOCKET] [-p PING_SECONDS]
 *
 * It connects to the master agent at AGENTX_SOCKET (net-snmp's default when not given), pings it
 * every PING_SECONDS (5 by default) and, when the master is gone, connects again and registers
 * anew, with its values as they were. SIGINT and SIGTERM end it. */
#include "object_table.h"
#include "snmp_handler.h"
#include "value_store.h"

#include <net-snmp/agent/net-snmp-agent-includes.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static volatile sig_atomic_t stopping;

static void stop(int signal_number) {
    (void)signal_number;
    stopping = 1;
}

static int usage(const char* program) {
    fprintf(stderr, "usage: %s [-x AGENTX_SOCKET] [-p PING_SECONDS]\n", program);
    return 2;
}

int main(int argc, char** argv) {
    const char* socket_path = NULL;
    int ping_seconds = 5;
    int i;
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-x") == 0 && i + 1 < argc)
            socket_path = argv[++i];
        else if (strcmp(argv[i], "-p") == 0 && i + 1 < argc && atoi(argv[i + 1]) > 0)
            ping_seconds = atoi(argv[++i]);
        else
            return usage(argv[0]);
    }
    snmp_enable_stderrlog();
    netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 1);
    netsnmp_ds_set_int(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_AGENTX_PING_INTERVAL,
                       ping_seconds);
    if (socket_path != NULL)
        netsnmp_ds_set_string(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_X_SOCKET, socket_path);
    /* Nothing of the host's: no state written, no configuration or MIB files read. */
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_CONFIG_LOAD, 1);
    init_agent("travix-agent-example");
    if (!store_open()) {
        fprintf(stderr, "travix-agent-example: out of memory\n");
        return 1;
    }
    if (!register_objects()) {
        fprintf(stderr, "travix-agent-example: cannot register the module's subtree\n");
        return 1;
    }
    init_snmp("travix-agent-example");
    signal(SIGINT, stop);
    signal(SIGTERM, stop);
    fprintf(stderr, "travix-agent-example: serving %s, %lu objects\n", table_module_name(),
            (unsigned long)table_object_count());
    while (!stopping)
        agent_check_and_process(1);
    snmp_shutdown("travix-agent-example");
    store_close();
    return 0;
}
