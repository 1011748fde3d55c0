// Placeholder until the surface is written.
#include "table/surface.h"
