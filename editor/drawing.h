#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vellum/com/com_ptr.h"
#include "vellum/editor/canvas_relay.h"
#include "vellum/editor/shape_geometry.h"
#include "vellum/editor/shape_handle.h"
#include "vellum/editor/shape_slot.h"
#include "vellum/editor/shape_style.h"
#include "vellum/server/interfaces.h"

namespace vellum::editor {

// One vl_Picture from the server's class object, driven through its dual
// interface, and the stacking order of its shapes as the editor knows it
// (the editor keeps its own list in step with every call it makes, and
// lists a loaded file's shapes through the picture's shape list). The
// picture draws on the relay's canvas object. Used on the thread that made
// it, as the server's objects are. Every failure throws the automation
// error as a vellum::Error.
class Drawing {
public:
    // A new, empty picture, given the relay (wrapped as an automation
    // object) through Initialize.
    explicit Drawing(std::shared_ptr<CanvasRelay> relay);

    // A new picture loaded with DataLoad from file, titled with its file
    // name, its shapes in the file's order; messages gets what the load
    // left in the calling thread's error log, which is emptied. Throws the
    // raised error when the load fails; nothing else is touched.
    static Drawing loaded(std::shared_ptr<CanvasRelay> relay, const std::filesystem::path& file,
        std::u16string& messages);

    // Bottom first.
    const std::vector<ShapeSlot>& shapes() const noexcept { return shapes_; }
    // The position of slot in shapes(); shapes().size() when it is not there.
    size_t index_of(const ShapeSlot& slot) const noexcept;

    // The kind's factory, then the style, then SetDirty; the new shape is on top.
    ShapeSlot make(const ShapeGeometry& geometry, const ShapeStyle& style);
    // A new object of the record's kind into slot, set from the record, on top.
    void recreate(const ShapeSlot& slot, std::u16string_view record);
    // Takes the shape out: selects it and calls RemoveSelectedObject; the
    // selection is nothing afterwards.
    void remove(const ShapeSlot& slot);
    // Restacks the shape to index, by SelectedObjectToTop or
    // SelectedObjectToBottom on it and then on the shapes that belong above
    // it, or below it, whichever are fewer and all known. The selection is
    // kept. The invalid-argument error, before anything changes, when
    // neither side is known.
    void place(const ShapeSlot& slot, size_t index);

    // The topmost shape at the canvas point (ObjectAt), or null.
    ShapeSlot shape_at(float X, float Y);
    // SelectedObject put; null selects nothing.
    void select(const ShapeSlot& slot);
    const ShapeSlot& selection() const noexcept { return selection_; }

    void redraw();
    void set_dirty();

    // DataSave to file, titled with its file name.
    void save(const std::filesystem::path& file);
    std::u16string file_name();
    std::u16string file_title();

private:
    Drawing(std::shared_ptr<CanvasRelay> relay, com::ComPtr<_vl_Picture> picture);

    // The slot of the shape, found by identity; null when the editor does not know it.
    ShapeSlot slot_of(IDispatch* shape) const;
    // Calls SelectedObjectToTop or SelectedObjectToBottom on the shape,
    // leaving it selected, and moves it in shapes_ alike.
    void restack(const ShapeSlot& slot, bool to_top);
    // Fills shapes_ with the picture's shapes, bottom first, from its list.
    void list_loaded_shapes();

    std::shared_ptr<CanvasRelay> relay_;
    std::vector<ShapeSlot> shapes_;
    ShapeSlot selection_;
    // Let go of before the shapes, so that each core shape ends with its
    // object, while its memory is at hand, rather than in a second walk
    // over all of them.
    com::ComPtr<_vl_Picture> picture_;
};

} // namespace vellum::editor
