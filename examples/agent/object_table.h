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
    int readable;       /* not when accessible-for-notify: GET and GETNEXT pass it by */
    int writable;
    int64_t low; /* an Integer32's range, an OCTET STRING's size */
    int64_t high;
    int has_default; /* the module's DEFVAL: an Integer32's, or an OCTET STRING's bytes */
    long default_integer;
    const char* default_octets;
    size_t default_length;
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

/* The first readable object whose instance comes after `name`, into *row; 0 when there is
 * none. */
int table_find_next(const oid* name, size_t length, size_t* row);

/* The object's instance OID; its length. `out` holds MAX_OID_LEN arcs. */
size_t table_instance_oid(size_t row, oid* out);

/* Whether an Integer32 may take `value`: in one of its ranges and, for an enumeration, one of
 * its values. */
int table_value_allowed(size_t row, long value);

/* Whether an OCTET STRING may be `length` bytes long: within one of its sizes. */
int table_length_allowed(size_t row, size_t length);

/* The allowed value (Integer32) or length (OCTET STRING) nearest `wanted`, the one below it
 * first: where an object without a default starts. */
int64_t table_nearest_allowed(size_t row, int64_t wanted);

#endif
