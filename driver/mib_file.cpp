// Opening the MIB file, guarded against overwriting the definition file being read.
#include "conversion_state.h"
#include "file_names.h"
#include "same_file.h"

bool openMibFile(Conversion& run) {
    if (namesOpenFile(run.mibPath, run.reader.file))
        return false;
    // A text stream on purpose: each line of the MIB file ends with the platform's own text line
    // end, LF here and CR LF on Windows, as SNMP tools on each platform expect.
    std::FILE* file = openNamedFile(run.mibPath, "w");
    if (file == nullptr)
        return false;
    attachMibStream(run.mib, file);
    return true;
}
