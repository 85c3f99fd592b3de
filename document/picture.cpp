/*
 * Keeps the shapes in one vector whose order is the drawing order, so its back is the top of the
 * picture. The factories fill in a shape and hand it to appended; hit tests search from the back,
 * while Redraw runs from the front. The selection is held apart from the list, so the members that
 * move or remove the selected shape first find it through selected_position, which throws before
 * anything has changed.
 */
#include "vellum/document/picture.h"

#include <algorithm>
#include <limits>

#include "vellum/shapes/hit_by_kind.h"
#include "vellum/tokens/error_codes.h"

namespace vellum {

template <typename Shape>
std::shared_ptr<Shape> vl_Picture::appended(std::shared_ptr<Shape> shape)
{
    // The shape gets the canvas held at this moment; a later Initialize replaces only canvas_ and
    // does not visit shapes already in the list.
    shape->Canvas = canvas_;
    shapes_.push_back(shape);
    dirty_ = true;
    return shape;
}

std::shared_ptr<vl_Circle> vl_Picture::NewCircle(float Cx, float Cy, float Radius)
{
    auto circle = blocks_.made<vl_Circle>();
    circle->X0 = Cx;
    circle->Y0 = Cy;
    circle->Radius = Radius;
    return appended(std::move(circle));
}

std::shared_ptr<vl_Ellipse> vl_Picture::NewEllipse(float X1, float Y1, float X2, float Y2)
{
    auto ellipse = blocks_.made<vl_Ellipse>();
    ellipse->SetCoordinates(X1, Y1, X2, Y2);
    return appended(std::move(ellipse));
}

std::shared_ptr<vl_Rectangle> vl_Picture::NewRectangle(float X1, float Y1, float X2, float Y2)
{
    auto rectangle = blocks_.made<vl_Rectangle>();
    rectangle->SetCoordinates(X1, Y1, X2, Y2);
    return appended(std::move(rectangle));
}

std::shared_ptr<vl_Line> vl_Picture::NewLine(float X1, float Y1, float X2, float Y2)
{
    auto line = blocks_.made<vl_Line>();
    line->X1 = X1;
    line->Y1 = Y1;
    line->X2 = X2;
    line->Y2 = Y2;
    return appended(std::move(line));
}

std::shared_ptr<vl_Shape> vl_Picture::ObjectAt(float X, float Y) const
{
    const auto top_hit =
        std::find_if(shapes_.rbegin(), shapes_.rend(), [&](const auto& shape) { return hits(*shape, X, Y); });
    return top_hit == shapes_.rend() ? nullptr : *top_hit;
}

int32_t vl_Picture::Count() const
{
    if (shapes_.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw errors::overflow_error();
    }
    return static_cast<int32_t>(shapes_.size());
}

const std::shared_ptr<vl_Shape>& vl_Picture::Item(int32_t Index) const
{
    // With three shapes, 1 to 3 pass and Item(3) reads element 2. Zero must be refused here, as
    // subtracting 1 from it below would wrap around.
    if (Index < 1 || static_cast<size_t>(Index) > shapes_.size()) {
        throw errors::bad_index_error(Index, shapes_.size());
    }
    return shapes_[static_cast<size_t>(Index) - 1];
}

int32_t vl_Picture::IndexOf(const vl_Shape* obj) const
{
    const auto found =
        std::find_if(shapes_.begin(), shapes_.end(), [&](const auto& shape) { return shape.get() == obj; });
    // The added 1 leaves 0 free to mean absent: the bottom shape, at offset 0, gives 1.
    return obj == nullptr || found == shapes_.end() ? 0 : static_cast<int32_t>(found - shapes_.begin()) + 1;
}

void vl_Picture::SelectedObject(std::shared_ptr<Selectable> obj)
{
    // The old selection is cleared before the new one is set, so that selecting the same object
    // again leaves it selected.
    if (selected_) {
        selected_->set_selected(false);
    }
    selected_ = std::move(obj);
    if (selected_) {
        selected_->set_selected(true);
    }
}

std::vector<std::shared_ptr<vl_Shape>>::iterator vl_Picture::selected_position()
{
    // Identity, not equality: the very object held as the selection.
    const auto position = std::find_if(shapes_.begin(), shapes_.end(),
        [&](const auto& shape) { return static_cast<Selectable*>(shape.get()) == selected_.get(); });
    if (!selected_ || position == shapes_.end()) {
        throw errors::out_of_range_error();
    }
    return position;
}

void vl_Picture::RemoveSelectedObject()
{
    // The erase comes first because the lookup needs selected_. That reference also keeps the
    // object alive until SelectedObject has cleared its flag.
    shapes_.erase(selected_position());
    SelectedObject(nullptr);
}

void vl_Picture::SelectedObjectToTop()
{
    const auto position = selected_position();
    // Shapes above the selected one move down a place and keep their order: with B selected, A B C
    // D becomes A C D B.
    std::rotate(position, position + 1, shapes_.end());
    SelectedObject(selected_);
}

void vl_Picture::SelectedObjectToBottom()
{
    const auto position = selected_position();
    // The mirror case: with C selected, A B C D becomes C A B D.
    std::rotate(shapes_.begin(), position, position + 1);
    SelectedObject(selected_);
}

void vl_Picture::Redraw()
{
    if (!canvas_) {
        throw errors::no_canvas_error();
    }
    canvas_->Cls();
    // By index, each shape held while it draws: a canvas may call back
    // into the picture and change the list.
    for (size_t i = 0; i < shapes_.size(); ++i) {
        // The loop reads the size afresh each round, so a shape appended during drawing is drawn
        // too.
        const std::shared_ptr<vl_Shape> shape = shapes_[i];
        shape->Draw();
    }
}

} // namespace vellum
