// Why a record does not scan, and where: shared by the header and the run-end findings.
#pragma once

#include <cstdint>
#include <string>

// What is wrong in the "name =" part of a record that does not scan (its first word a path in an
// object record), and where, as HeaderRecordUnread and ObjectRecordUnread count it: no blank
// before '=', no name before '=', no '=' after the name. -1 when that part reads well, with `at`
// on the field after it.
int nameAndEqualsProblem(const char* line, const char*& at);

// When bytes past ASCII stand right before the '=' at `at` (a no-break space, say, which an
// editor shows as a blank): which, as the messages count them (none, a byte, a Latin-1 no-break
// space, bytes, a UTF-8 no-break space), and the bytes themselves.
std::uint64_t bytesBeforeEquals(const char* line, const char* at, std::string& bytes);
