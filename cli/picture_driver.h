#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "vellum/shapes/canvas.h"

namespace vellum::cli {

// The picture operations that rendering needs, and only those that the
// automation object model offers too (Initialize, DataLoad, ObjectAt,
// SelectedObject, Redraw), so that rendering drives a picture in this
// process (DirectPictureDriver) or through the automation server
// (AutomationPictureDriver) by the same calls. No call lists the shapes,
// since automation cannot.
class PictureDriver {
public:
    virtual ~PictureDriver() = default;

    // Gives the picture the canvas, then loads the file: the loaded shapes
    // draw on that canvas. Returns the messages the load left behind; a
    // failed load throws the raised Error.
    virtual std::u16string load(const std::filesystem::path& file, std::shared_ptr<Canvas> canvas) = 0;
    // Selects the topmost shape at the point; false, selecting nothing, when none is there.
    virtual bool select_at(float X, float Y) = 0;
    virtual void redraw() = 0;
};

} // namespace vellum::cli
