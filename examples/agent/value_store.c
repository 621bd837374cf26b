/* The values in one array sorted by record number, found by bsearch. */
#include "value_store.h"

#include "object_table.h"

#include <stdlib.h>
#include <string.h>

/* One entry per table row, sorted by number once store_open finishes; NULL with a count of 0 after
   store_close. */
static struct stored_value* values;
static size_t value_count;

static int compare_numbers(const void* a, const void* b) {
    const int32_t left = ((const struct stored_value*)a)->number;
    const int32_t right = ((const struct stored_value*)b)->number;
    /* Compares instead of subtracting, so numbers far apart cannot overflow the result. */
    return left < right ? -1 : left > right;
}

int store_open(void) {
    size_t row;
    value_count = table_object_count();
    /* Zeroed, so non-string entries keep a NULL bytes pointer, which store_close can free without
       effect. */
    values = calloc(value_count > 0 ? value_count : 1, sizeof *values);
    if (values == NULL)
        return 0;
    for (row = 0; row < value_count; ++row) {
        const struct agent_object object = table_object(row);
        struct stored_value* value = &values[row];
        value->number = object.number;
        value->type = object.type;
        value->integer = object.has_default ? object.default_integer
                                            : (long)table_nearest_allowed(row, object.number);
        /* Number 7 gives 4294967303, that is 2^32 plus 7. */
        value->counter = ((uint64_t)1 << 32) + (uint32_t)object.number;
        if (object.type == ASN_OCTET_STR) {
            const char* first = object.has_default ? object.default_octets : object.descriptor;
            const size_t wanted = object.has_default ? object.default_length : strlen(first);
            /* With a 12-character descriptor and sizes 0..8, the string is 8 bytes holding its
               first 8; with sizes 16..32, it is 16 bytes, 12 copied and 4 left zero. */
            value->length = (size_t)table_nearest_allowed(row, (int64_t)wanted);
            /* Cut to the length the size allows, or filled out with zero bytes. */
            value->bytes = calloc(value->length > 0 ? value->length : 1, 1);
            if (value->bytes == NULL)
                return 0;
            memcpy(value->bytes, first, wanted < value->length ? wanted : value->length);
        }
    }
    /* Rows come in OID order, not number order, so store_find's bsearch depends on this sort. */
    qsort(values, value_count, sizeof *values, compare_numbers);
    return 1;
}

void store_close(void) {
    size_t i;
    for (i = 0; values != NULL && i < value_count; ++i)
        free(values[i].bytes);
    free(values);
    values = NULL;
    value_count = 0;
}

struct stored_value* store_find(int32_t number) {
    struct stored_value key;
    key.number = number;
    return bsearch(&key, values, value_count, sizeof *values, compare_numbers);
}

unsigned char* store_swap_bytes(struct stored_value* value, unsigned char* bytes, size_t length) {
    /* The old bytes are handed back, not freed; the store now owns `bytes`. */
    unsigned char* old = value->bytes;
    value->bytes = bytes;
    value->length = length;
    return old;
}
