/* The module's objects as the agent finds them: the header's table, in OID order, searched by
 * halves for the object an OID names (GET, SET) or the one after it (GETNEXT). An object's
 * value is its instance, the object's OID and .0: every object is a scalar. */
#ifndef OBJECT_TABLE_H
#define OBJECT_TABLE_H

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <stddef.h>
#include <stdint.h>

struct agent_object {
    const char* descriptor;
    int32_t number;     /* the record's number, the value store's key */
    unsigned char type; /* the BER tag: ASN_INTEGER, ASN_OCTET_STR or ASN_COUNTER64 */
    int writable;
    int64_t low; /* an Integer32's range, an OCTET STRING's size */
    int64_t high;
};

enum table_lookup {
    TABLE_FOUND,
    TABLE_NO_SUCH_INSTANCE, /* below an object, but not its instance .0 */
    TABLE_NO_SUCH_OBJECT
};

const char* table_module_name(void);
size_t table_object_count(void);
struct agent_object table_object(size_t row);

/* The build node's OID, under which the agent registers. */
size_t table_build_oid(oid* out, size_t room);

/* The object whose instance `name` is, into *row. */
enum table_lookup table_find(const oid* name, size_t length, size_t* row);

/* The first object whose instance comes after `name`, into *row; 0 when there is none. */
int table_find_next(const oid* name, size_t length, size_t* row);

/* The object's instance OID; its length. `out` holds MAX_OID_LEN arcs. */
size_t table_instance_oid(size_t row, oid* out);

/* Whether an Integer32 may take `value`: in the range and, for an enumeration, one of its
 * values. */
int table_value_allowed(size_t row, long value);

#endif
