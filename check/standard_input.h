// Standard input as a definition file: read in binary, as files are, on every platform.
#pragma once

// False when standard input cannot be read as bytes.
bool useStandardInputInBinary();
