#pragma once

#include <emscripten/val.h>

#include "vellum/shapes/selectable.h"
#include "vellum/web/host_object.h"

namespace vellum::web {

// A host's own JavaScript object as a picture's selection: the picture
// writes its Selected as true or false.
class JsSelection final : public Selectable {
public:
    explicit JsSelection(emscripten::val object) : host_(std::move(object)) {}

    const emscripten::val& object() const noexcept { return host_.object(); }

    void set_selected(bool selected) override { host_.set("Selected", emscripten::val(selected)); }

private:
    HostObject host_;
};

} // namespace vellum::web
