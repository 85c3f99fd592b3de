/*
 * Drives the picture by plain calls in this process, giving it the canvas before load_picture
 * fills it.
 */
#include "vellum/cli/direct_picture_driver.h"

#include "vellum/cli/picture_loading.h"

namespace vellum::cli {

std::u16string DirectPictureDriver::load(const std::filesystem::path& file, std::shared_ptr<Canvas> canvas)
{
    picture_.Initialize(std::move(canvas));
    return load_picture(picture_, file);
}

bool DirectPictureDriver::select_at(float X, float Y)
{
    std::shared_ptr<vl_Shape> shape = picture_.ObjectAt(X, Y);
    // Noted before the move below empties shape; a miss passes null on.
    const bool found = shape != nullptr;
    picture_.SelectedObject(std::move(shape));
    return found;
}

} // namespace vellum::cli
