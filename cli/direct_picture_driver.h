#pragma once

#include "vellum/cli/picture_driver.h"
#include "vellum/document/picture.h"

namespace vellum::cli {

// Drives one vl_Picture in this process; each load replaces its shapes.
class DirectPictureDriver final : public PictureDriver {
public:
    std::u16string load(const std::filesystem::path& file, std::shared_ptr<Canvas> canvas) override;
    bool select_at(float X, float Y) override;
    void redraw() override { picture_.Redraw(); }

private:
    vl_Picture picture_;
};

} // namespace vellum::cli
