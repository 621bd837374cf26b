// What each program does first, each platform its own way. On Windows: the arguments are taken
// from the UTF-16 command line as UTF-8, so that a name in any script reaches the program whole
// (argv holds them in the ANSI code page, where most scripts have no characters), and a console
// shows UTF-8, as the programs write names. Elsewhere nothing changes: names are bytes.
#pragma once

void setUpProgram(int& argc, char**& argv);
