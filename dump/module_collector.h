// Builds the module from what the checker's walk takes: the header records and what placement
// writes for each object record.
#pragma once

#include "../check/definition_check.h"
#include "module_model.h"

WalkObserver moduleCollector(DumpModule& module);
