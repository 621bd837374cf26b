// What travix-check and travix-dump say of themselves: their version, set by the build.
#pragma once

#ifndef TRAVIX_VERSION
#define TRAVIX_VERSION "unknown"
#endif

constexpr const char* ProgramVersion = TRAVIX_VERSION;
