// A painted control that shows a bitmap.
#pragma once

#include <cstdint>

#include "elements/visual/visual_element.hpp"
#include "platform/bitmap.hpp"
#include "platform/canvas.hpp"

namespace vib {

class Image : public VisualElement {
  public:
    // How the picture is drawn on a control of width x height.
    using DrawProc = void (Image::*)(Canvas& canvas, std::int32_t width, std::int32_t height) const;

    explicit Image(Control* parentControl);
    ~Image() override;

    bool AutoSize = false;  // Init gives the control the picture's size
    DrawProc DrawMode = &Image::DrawCentred;
    // Init enlarges the picture by this whole factor, each pixel a square of Zoom x Zoom, so
    // that it keeps its sharp edges on a screen with more pixels per inch; 1 leaves it.
    int Zoom = 1;

    EventLink Clicked;

    // Takes the picture; an empty one leaves the current picture as it is.
    void SetPicture(Bitmap picture);
    const Bitmap& Picture() const { return picture_; }

    void Init() override;

    void Paint(Canvas& canvas, std::int32_t width, std::int32_t height) const;
    // Unscaled, centred (cropped when larger), the uncovered bands filled with Color.
    void DrawCentred(Canvas& canvas, std::int32_t width, std::int32_t height) const;

  private:
    Bitmap picture_;
};

}  // namespace vib
