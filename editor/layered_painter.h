#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include <cairo.h>

#include "vellum/canvas/cairo_handles.h"
#include "vellum/editor/banded_frame.h"
#include "vellum/view/canvas_view.h"

namespace vellum::editor {

class Editor;

// Paints an editor's frames onto a window's Cairo context. While a drag
// moves or resizes shapes, the shapes below and above them are drawn once
// into surfaces of the window's size and composed with the moving ones at
// each step; the surfaces are drawn again only when what they hold
// changes (the view, the window, the drawing, the shapes dragged).
// Otherwise a frame is the editor's paint, its calls kept and rasterised
// in bands at once (banded_frame.h).
class LayeredPainter {
public:
    // Frames not composed from layers are drawn in that many bands.
    explicit LayeredPainter(int bands = frame_bands()) noexcept : bands_(bands) {}

    // Draws the editor's frame on context, which is the window's, width ×
    // height pixels (as the editor's view has them). Throws what the
    // editor's paint throws.
    void paint(Editor& editor, cairo_t* context);

    // Whether the last frame was composed from kept layers, for tests.
    bool composed() const noexcept { return composed_; }
    // How many bands the last frame not composed was drawn in, for tests.
    int bands_drawn() const noexcept { return bands_drawn_; }

private:
    struct Key {
        CanvasView view;
        int width;
        int height;
        double scale_x;
        double scale_y;
        std::pair<size_t, size_t> range;
        uint64_t content;

        bool operator==(const Key&) const = default;
    };

    int bands_;
    std::optional<Key> key_;
    SurfaceHandle below_;
    SurfaceHandle above_;
    bool composed_ = false;
    int bands_drawn_ = 0;
};

} // namespace vellum::editor
