// Must not compile: its target declares only tokens/, and this reaches
// into shapes/.
#include "shapes/circle.h"
#include "tokens/error.h"
