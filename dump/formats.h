// The forms travix-dump writes a module in, one writer each, picked by name from one table.
#pragma once

#include "../mib/mib_stream.h"
#include "dump_settings.h"
#include "module_model.h"
#include "module_order.h"

struct Annotations;

// What every writer is given: the module, its tree in OID order, the settings, the module's name,
// its date and the annotations file's words, when one was given.
struct DumpInput {
    const DumpModule* module;
    const ModuleOrder* order;
    const DumpSettings* settings;
    const char* moduleName;
    ModuleDate date;
    const Annotations* annotations = nullptr;
};

using WriteFormat = void (*)(const DumpInput& input, MibStream& out);

struct DumpFormat {
    const char* name;
    WriteFormat write;
    const char* description;
    bool keyedByNumber; // what it writes finds objects by their record's number: one each
};

extern const DumpFormat DumpFormats[];
extern const int DumpFormatCount;

// The format of that name, ignoring case; null when there is none.
const DumpFormat* findFormat(const char* name);

void writeSmiv2(const DumpInput& input, MibStream& out);
void writeIdentifiers(const DumpInput& input, MibStream& out);
void writeTree(const DumpInput& input, MibStream& out);
void writeJson(const DumpInput& input, MibStream& out);
void writeCHeader(const DumpInput& input, MibStream& out);
