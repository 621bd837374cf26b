/* The header's table behind the agent's own names; every search is a binary search, since the
 * rows are in OID order and no object's OID begins another's (objects are leaves). */
#include "object_table.h"

#include "agent_mib.h"

/* Compares a row's instance (its OID and .0) with `name`, as SNMP orders OIDs. */
static int compare_instance(size_t row, const oid* name, size_t length) {
    const mib_object* object = &THIS_MIB(OBJECTS)[row];
    size_t i;
    for (i = 0; i <= object->oid_length && i < length; ++i) {
        const oid arc = i < object->oid_length ? object->oid[i] : 0;
        if (arc != name[i])
            return arc < name[i] ? -1 : 1;
    }
    if ((size_t)object->oid_length + 1 == length)
        return 0;
    return (size_t)object->oid_length + 1 < length ? -1 : 1;
}

/* The first row whose instance is not before `name`. */
static size_t lower_bound(const oid* name, size_t length) {
    /* Correct only because the rows are sorted by instance; returns OBJECT_COUNT when every
       instance lies before `name`. */
    size_t low = 0;
    size_t high = THIS_MIB(OBJECT_COUNT);
    while (low < high) {
        /* Taking half the difference keeps low plus high from overflowing. */
        const size_t middle = low + (high - low) / 2;
        if (compare_instance(middle, name, length) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

const char* table_module_name(void) {
    return THIS_MIB(MODULE);
}

size_t table_object_count(void) {
    return THIS_MIB(OBJECT_COUNT);
}

/* Readable and writable are derived from the two access values; any other access makes an object
   neither. */
struct agent_object table_object(size_t row) {
    const mib_object* object = &THIS_MIB(OBJECTS)[row];
    struct agent_object result;
    result.descriptor = object->descriptor;
    result.number = object->number;
    result.type = object->type;
    result.readable =
        object->access == THIS_MIB(READ_ONLY) || object->access == THIS_MIB(READ_WRITE);
    result.writable = object->access == THIS_MIB(READ_WRITE);
    result.low = object->low;
    result.high = object->high;
#if THIS_MIB_ANNOTATED
    result.has_default = object->has_default;
    result.default_integer = object->default_integer;
    result.default_octets = object->default_octets;
    result.default_length = object->default_length;
#else
    result.has_default = 0;
    result.default_integer = 0;
    result.default_octets = NULL;
    result.default_length = 0;
#endif
    return result;
}

size_t table_build_oid(oid* out, size_t room) {
    size_t i;
    /* Copies at most `room` arcs, so the length returned can be shorter than the build OID when
       room is small. */
    for (i = 0; i < THIS_MIB(BUILD_OID_LENGTH) && i < room; ++i)
        out[i] = THIS_MIB(BUILD_OID)[i];
    return i;
}

enum table_lookup table_find(const oid* name, size_t length, size_t* row) {
    const size_t at = lower_bound(name, length);
    if (at < THIS_MIB(OBJECT_COUNT) && compare_instance(at, name, length) == 0) {
        *row = at;
        return TABLE_FOUND;
    }
    /* Below an object's OID but not its instance: the row just before, or at, `name`. */
    {
        size_t candidate;
        for (candidate = at > 0 ? at - 1 : 0; candidate <= at && candidate < THIS_MIB(OBJECT_COUNT);
             ++candidate) {
            const mib_object* object = &THIS_MIB(OBJECTS)[candidate];
            size_t i;
            if (length < object->oid_length)
                continue;
            /* The empty loop only counts how many leading arcs of the object's OID `name` matches. */
            for (i = 0; i < object->oid_length && object->oid[i] == name[i]; ++i)
                ;
            if (i == object->oid_length)
                return TABLE_NO_SUCH_INSTANCE;
        }
    }
    /* Reached when no object's OID begins `name`. */
    return TABLE_NO_SUCH_OBJECT;
}

int table_find_next(const oid* name, size_t length, size_t* row) {
    size_t at = lower_bound(name, length);
    if (at < THIS_MIB(OBJECT_COUNT) && compare_instance(at, name, length) == 0)
        ++at;
    /* Rows that are not readable are skipped, so GETNEXT never lands on them. */
    while (at < THIS_MIB(OBJECT_COUNT) && !table_object(at).readable)
        ++at;
    if (at >= THIS_MIB(OBJECT_COUNT))
        return 0;
    *row = at;
    return 1;
}

size_t table_instance_oid(size_t row, oid* out) {
    /* Writes oid_length plus one arcs, the last being the instance's 0. */
    const mib_object* object = &THIS_MIB(OBJECTS)[row];
    size_t i;
    for (i = 0; i < object->oid_length; ++i)
        out[i] = object->oid[i];
    out[i] = 0;
    return i + 1;
}

/* Whether `value` lies in one of the object's ranges: low..high, or each of several. */
static int in_ranges(const mib_object* object, int64_t value) {
    /* low..high is an outer bound checked first; when sub-ranges exist, the value must also fall
       in one of them. */
    if (value < object->low || value > object->high)
        return 0;
#if THIS_MIB_ANNOTATED
    if (object->range_count > 0) {
        size_t i;
        for (i = 0; i < object->range_count; ++i)
            if (value >= object->ranges[i].low && value <= object->ranges[i].high)
                return 1;
        return 0;
    }
#endif
    return 1;
}

/* A value must pass the ranges, and for an enumeration also equal one of its named values. */
int table_value_allowed(size_t row, long value) {
    const mib_object* object = &THIS_MIB(OBJECTS)[row];
    size_t i;
    if (!in_ranges(object, value))
        return 0;
    if (object->enumeration_count == 0)
        return 1;
    for (i = 0; i < object->enumeration_count; ++i)
        if (object->enumerations[i].value == value)
            return 1;
    return 0;
}

int table_length_allowed(size_t row, size_t length) {
    /* A string's length is checked against the same ranges as an integer's value. */
    return in_ranges(&THIS_MIB(OBJECTS)[row], (int64_t)length);
}

/* Takes low..high into the search for the allowed value nearest `wanted`. */
static void consider(int64_t low, int64_t high, int64_t wanted, int* below, int64_t* best_below,
                     int* above, int64_t* best_above) {
    /* A range reaching down to wanted offers its point nearest from below, wanted itself or its
       high; a range wholly above offers its low. With wanted 7: 1..5 offers 5 below, 3..10 offers
       7, 9..12 offers 9 above. */
    if (low <= wanted) {
        const int64_t candidate = high < wanted ? high : wanted;
        if (!*below || candidate > *best_below)
            *best_below = candidate;
        *below = 1;
    } else if (!*above || low < *best_above) {
        *best_above = low;
        *above = 1;
    }
}

/* Named values are treated as one-point ranges, and a value below is always chosen over one above,
   however close: with named values 2 and 8 and wanted 7, the result is 2. */
int64_t table_nearest_allowed(size_t row, int64_t wanted) {
    const mib_object* object = &THIS_MIB(OBJECTS)[row];
    int below = 0;
    int above = 0;
    int64_t best_below = 0;
    int64_t best_above = 0;
    size_t i;
    if (object->enumeration_count > 0) {
        for (i = 0; i < object->enumeration_count; ++i)
            consider(object->enumerations[i].value, object->enumerations[i].value, wanted, &below,
                     &best_below, &above, &best_above);
    } else {
#if THIS_MIB_ANNOTATED
        for (i = 0; i < object->range_count; ++i)
            consider(object->ranges[i].low, object->ranges[i].high, wanted, &below, &best_below,
                     &above, &best_above);
#endif
        /* low..high is used only when no sub-range was considered. */
        if (!below && !above)
            consider(object->low, object->high, wanted, &below, &best_below, &above, &best_above);
    }
    return below ? best_below : best_above;
}
