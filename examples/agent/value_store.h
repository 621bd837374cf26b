/* The agent's values, one per object, keyed by the record's number: what a device's own code
 * would read and write by the handle the definition file gives each object. */
#ifndef VALUE_STORE_H
#define VALUE_STORE_H

#include <stddef.h>
#include <stdint.h>

struct stored_value {
    int32_t number;
    unsigned char type;   /* the BER tag of the object's type */
    long integer;         /* an Integer32 */
    uint64_t counter;     /* a Counter64 */
    unsigned char* bytes; /* an OCTET STRING, `length` bytes, owned by the store */
    size_t length;
};

/* One value for every object of the table, each at its first value: the module's default where
 * it gives one; else an Integer32 its record's number, an OCTET STRING its descriptor (each
 * brought to the nearest value or length its ranges, sizes or named numbers allow), a Counter64
 * 2^32 and its number (past 32 bits, so a manager that cuts it is seen). 0 when memory ran
 * out. */
int store_open(void);
void store_close(void);

/* The value of the record's number; NULL when no object has it. */
struct stored_value* store_find(int32_t number);

/* Replaces a string's bytes with `bytes`, which the store takes over; returns the old ones for
 * the caller to free. */
unsigned char* store_swap_bytes(struct stored_value* value, unsigned char* bytes, size_t length);

#endif
