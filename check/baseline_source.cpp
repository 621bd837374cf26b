// A pipe cannot be rewound, so the baseline is read into memory before anything looks at it.
#include "baseline_source.h"

#include "../driver/file_names.h"
#include "baseline_readers.h"
#include "definition_check.h"
#include "messages.h"
#include "standard_input.h"
#include "whole_stream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

bool readBaseline(const char* program, const char* path, PlacedTree& released, std::FILE* console,
                  std::FILE* err) {
    const bool standardInput = std::strcmp(path, "-") == 0;
    const char* shown = standardInput ? "<stdin>" : path;
    // errno is cleared first so that an open that fails without setting it is reported as "unknown
    // error" rather than with an earlier error's text.
    errno = 0;
    std::FILE* file =
        standardInput ? (useStandardInputInBinary() ? stdin : nullptr) : openNamedFile(path, "rb");
    if (file == nullptr) {
        tellTrouble(err, program, MessageId::CannotOpen,
                    {shown, errno != 0 ? std::strerror(errno) : "unknown error"});
        return false;
    }
    std::string whole;
    errno = 0;
    const bool wholeRead = readWholeStream(file, whole);
    // The read's errno is kept before fclose, which could overwrite it.
    const int readError = errno;
    // Standard input belongs to the caller and is left open.
    if (!standardInput)
        std::fclose(file);
    if (!wholeRead) {
        tellTrouble(err, program, MessageId::CannotRead,
                    {shown, readError != 0 ? std::strerror(readError) : "read error"});
        return false;
    }
    const char* text = whole.data();
    const std::size_t length = whole.size();
    bool read = true;
    if (isTravixMib(text, length)) {
        readTravixMib(released, text, length);
    } else if (isStrictModule(text, length)) {
        readStrictModule(released, text, length);
    } else {
        // A definition file's own findings go to `console` under the baseline's shown name, so
        // none of them reach the caller's sink.
        FindingSink unseen{console, shown, 0, 0, false, false};
        read = checkDefinitionText(text, length, unseen, console, &released) == CheckResult::Read;
    }
    // A full tree ran out of room, so some released OIDs are missing; it is refused rather than
    // compared in part.
    if (!read || released.full) {
        tellTrouble(err, program, MessageId::OutOfMemoryReading, {shown});
        return false;
    }
    // Without a build node the baseline holds no module.
    if (released.build == NoPlacedEntry) {
        tellTrouble(err, program, MessageId::BaselineHoldsNoModule, {shown});
        return false;
    }
    return true;
}
