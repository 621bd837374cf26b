/* One handler for the whole subtree: the table finds the object, the store holds its value. A
 * SET is checked whole in its first pass (the object, its access, the value's type, its length
 * within one of the sizes, its value within one of the ranges and of the named numbers), its
 * strings copied in the second, and written only at COMMIT, so a refused varbind leaves every
 * value as it was. An accessible-for-notify object is neither read nor written. */
#include "snmp_handler.h"

#include "object_table.h"
#include "value_store.h"

#include <net-snmp/agent/net-snmp-agent-includes.h>

#include <stdlib.h>
#include <string.h>

static const char* const NewBytes = "new bytes";

static void set_value(netsnmp_variable_list* varbind, size_t row) {
    const struct agent_object object = table_object(row);
    const struct stored_value* value = store_find(object.number);
    if (value == NULL)
        return;
    switch (object.type) {
    case ASN_INTEGER:
        snmp_set_var_typed_value(varbind, ASN_INTEGER, &value->integer, sizeof value->integer);
        break;
    case ASN_OCTET_STR:
        snmp_set_var_typed_value(varbind, ASN_OCTET_STR, value->bytes, value->length);
        break;
    case ASN_COUNTER64: {
        struct counter64 counter;
        counter.high = (u_long)(value->counter >> 32);
        counter.low = (u_long)(value->counter & 0xffffffffu);
        snmp_set_var_typed_value(varbind, ASN_COUNTER64, &counter, sizeof counter);
        break;
    }
    default:
        break;
    }
}

static void answer_get(netsnmp_agent_request_info* info, netsnmp_request_info* request) {
    netsnmp_variable_list* varbind = request->requestvb;
    size_t row = 0;
    switch (table_find(varbind->name, varbind->name_length, &row)) {
    case TABLE_FOUND:
        /* An accessible-for-notify object is in no manager's view. */
        if (table_object(row).readable)
            set_value(varbind, row);
        else
            netsnmp_set_request_error(info, request, SNMP_NOSUCHOBJECT);
        break;
    case TABLE_NO_SUCH_INSTANCE:
        netsnmp_set_request_error(info, request, SNMP_NOSUCHINSTANCE);
        break;
    case TABLE_NO_SUCH_OBJECT:
        netsnmp_set_request_error(info, request, SNMP_NOSUCHOBJECT);
        break;
    }
}

/* Past the last object the varbind is left as it is: the agent goes on to the next subtree. */
static void answer_getnext(netsnmp_request_info* request) {
    netsnmp_variable_list* varbind = request->requestvb;
    oid instance[MAX_OID_LEN];
    size_t row = 0;
    if (!table_find_next(varbind->name, varbind->name_length, &row))
        return;
    snmp_set_var_objid(varbind, instance, table_instance_oid(row, instance));
    set_value(varbind, row);
}

/* The SNMP error that refuses this varbind, or SNMP_ERR_NOERROR. */
static int set_refusal(const netsnmp_variable_list* varbind, size_t* row) {
    struct agent_object object;
    if (table_find(varbind->name, varbind->name_length, row) != TABLE_FOUND)
        return SNMP_ERR_NOCREATION;
    object = table_object(*row);
    if (!object.writable)
        return SNMP_ERR_NOTWRITABLE;
    if (varbind->type != object.type)
        return SNMP_ERR_WRONGTYPE;
    if (object.type == ASN_OCTET_STR && !table_length_allowed(*row, varbind->val_len))
        return SNMP_ERR_WRONGLENGTH;
    if (object.type == ASN_INTEGER && !table_value_allowed(*row, *varbind->val.integer))
        return SNMP_ERR_WRONGVALUE;
    return SNMP_ERR_NOERROR;
}

/* A string's new bytes, copied before COMMIT so that COMMIT cannot run out of memory. */
static int copy_new_bytes(netsnmp_request_info* request) {
    const netsnmp_variable_list* varbind = request->requestvb;
    unsigned char* copy;
    if (varbind->type != ASN_OCTET_STR)
        return SNMP_ERR_NOERROR;
    copy = malloc(varbind->val_len > 0 ? varbind->val_len : 1);
    if (copy == NULL)
        return SNMP_ERR_RESOURCEUNAVAILABLE;
    memcpy(copy, varbind->val.string, varbind->val_len);
    netsnmp_request_add_list_data(request, netsnmp_create_data_list(NewBytes, copy, free));
    return SNMP_ERR_NOERROR;
}

static void commit(netsnmp_request_info* request) {
    const netsnmp_variable_list* varbind = request->requestvb;
    size_t row = 0;
    struct stored_value* value;
    if (table_find(varbind->name, varbind->name_length, &row) != TABLE_FOUND)
        return;
    value = store_find(table_object(row).number);
    if (value == NULL)
        return;
    if (value->type == ASN_INTEGER) {
        value->integer = *varbind->val.integer;
    } else if (value->type == ASN_OCTET_STR) {
        /* The list frees what it holds with the request: after the swap, the old bytes. */
        netsnmp_data_list* held = netsnmp_get_list_node(request->parent_data, NewBytes);
        if (held != NULL)
            held->data = store_swap_bytes(value, held->data, varbind->val_len);
    }
}

static int handle_request(netsnmp_mib_handler* handler, netsnmp_handler_registration* registration,
                          netsnmp_agent_request_info* info, netsnmp_request_info* requests) {
    netsnmp_request_info* request;
    (void)handler;
    (void)registration;
    for (request = requests; request != NULL; request = request->next) {
        size_t row = 0;
        int error = SNMP_ERR_NOERROR;
        if (request->processed)
            continue;
        switch (info->mode) {
        case MODE_GET:
            answer_get(info, request);
            break;
        case MODE_GETNEXT:
            answer_getnext(request);
            break;
        case MODE_SET_RESERVE1:
            error = set_refusal(request->requestvb, &row);
            break;
        case MODE_SET_RESERVE2:
            error = copy_new_bytes(request);
            break;
        case MODE_SET_COMMIT:
            commit(request);
            break;
        default: /* ACTION, FREE, UNDO: nothing is written before COMMIT */
            break;
        }
        if (error != SNMP_ERR_NOERROR)
            netsnmp_set_request_error(info, request, error);
    }
    return SNMP_ERR_NOERROR;
}

int register_objects(void) {
    oid build[MAX_OID_LEN];
    const size_t length = table_build_oid(build, MAX_OID_LEN);
    netsnmp_handler_registration* registration = netsnmp_create_handler_registration(
        table_module_name(), handle_request, build, length, HANDLER_CAN_RWRITE);
    return registration != NULL && netsnmp_register_handler(registration) == MIB_REGISTERED_OK;
}
