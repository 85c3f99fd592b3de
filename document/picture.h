#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/conversions/api.h"
#include "vellum/shapes/canvas.h"
#include "vellum/shapes/circle.h"
#include "vellum/shapes/ellipse.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"
#include "vellum/shapes/selectable.h"
#include "vellum/shapes/shape.h"
#include "vellum/shapes/shape_blocks.h"

namespace vellum {

// The document: an ordered list of shapes (bottom first), the selection,
// the host's canvas, the names of the last file and an unsaved-changes
// flag. The picture holds counted references to all of them; shapes it
// hands out are shared with the host. A failure ends a member where it
// happens and leaves what earlier steps did.
class VELLUM_API vl_Picture {
public:
    // Replaces the shapes with those of the file. Problems inside the text
    // are logged and skipped; a failure raises the calling thread's whole
    // error log with the source "vl_Picture.DataLoad" and changes nothing.
    void DataLoad(std::u16string_view file_name, std::u16string_view file_title);
    // Writes one record per shape, bottom first, each ending in CR LF. The
    // file is replaced only once the new text is safely on disk; a failure
    // raises the error log with the source "vl_Picture.DataSave".
    void DataSave(std::u16string_view file_name, std::u16string_view file_title);

    const std::u16string& FileName() const { return file_name_; }
    const std::u16string& FileTitle() const { return file_title_; }

    // The canvas for shapes made or loaded from now on, and for Redraw.
    void Initialize(std::shared_ptr<Canvas> canvas) { canvas_ = std::move(canvas); }

    bool IsDirty() const { return dirty_; }
    void SetDirty() { dirty_ = true; }

    // Each factory appends a new shape on top, gives it the picture's
    // canvas and marks the picture dirty.
    std::shared_ptr<vl_Circle> NewCircle(float Cx, float Cy, float Radius);
    std::shared_ptr<vl_Ellipse> NewEllipse(float X1, float Y1, float X2, float Y2);
    std::shared_ptr<vl_Rectangle> NewRectangle(float X1, float Y1, float X2, float Y2);
    std::shared_ptr<vl_Line> NewLine(float X1, float Y1, float X2, float Y2);

    // The topmost shape that the point hits, or null.
    std::shared_ptr<vl_Shape> ObjectAt(float X, float Y) const;

    // Clears Selected on the old selection, stores obj and sets Selected
    // on it. obj need not be a shape of this picture; null deselects.
    void SelectedObject(std::shared_ptr<Selectable> obj);
    const std::shared_ptr<Selectable>& SelectedObject() const { return selected_; }

    // Take the selected shape out of the list, or move it to the top or
    // the bottom. Throw the out-of-range error, changing nothing, when the
    // selection is not in the list.
    void RemoveSelectedObject();
    void SelectedObjectToTop();
    void SelectedObjectToBottom();

    // Clears the canvas, then draws every shape, bottom first.
    void Redraw();

    // The shape list as a collection, counted from 1 as automation
    // collections are: Item(1) is the bottom shape, Item(Count()) the
    // topmost. Item throws the bad-index error for any other index;
    // IndexOf gives obj's index (by identity), or 0 when obj is not in the
    // list. Count throws the overflow error beyond 32-bit positions.
    int32_t Count() const;
    const std::shared_ptr<vl_Shape>& Item(int32_t Index) const;
    int32_t IndexOf(const vl_Shape* obj) const;

    // The drawing, bottom first.
    const std::vector<std::shared_ptr<vl_Shape>>& shapes() const { return shapes_; }

private:
    template <typename Shape>
    std::shared_ptr<Shape> appended(std::shared_ptr<Shape> shape);
    std::vector<std::shared_ptr<vl_Shape>>::iterator selected_position();

    std::vector<std::shared_ptr<vl_Shape>> shapes_;
    // Where the factories make their shapes: after those of the last load,
    // in list order.
    ShapeBlocks blocks_;
    std::shared_ptr<Selectable> selected_;
    std::u16string file_name_;
    std::u16string file_title_;
    bool dirty_ = false;
    std::shared_ptr<Canvas> canvas_;
};

} // namespace vellum
