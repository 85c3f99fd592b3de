// Must not compile: its target declares only tokens/, and this reaches
// into shapes/.
#include "vellum/shapes/circle.h"
#include "vellum/tokens/error.h"
