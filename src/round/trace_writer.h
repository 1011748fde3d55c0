#pragma once
// Moved to play/, below the window's layer; kept here for the files that
// still include it from its old place.
#include "play/trace_writer.h"
