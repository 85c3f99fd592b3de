#pragma once

#include "vellum/conversions/api.h"

namespace vellum {

// What a picture's selection must offer: a Selected flag it can write.
// Shapes are selectable; an automation host may select an object of its own.
class VELLUM_API Selectable {
public:
    virtual ~Selectable();

    virtual void set_selected(bool selected) = 0;
};

} // namespace vellum
