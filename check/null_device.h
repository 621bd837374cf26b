// The file that takes whatever is written to it and keeps none of it, named as each platform
// names it.
#pragma once

#ifdef _WIN32
constexpr const char NullDevice[] = "NUL";
#else
constexpr const char NullDevice[] = "/dev/null";
#endif
