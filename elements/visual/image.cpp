#include "elements/visual/image.hpp"

#include <memory>
#include <utility>

namespace vib {

Image::Image(Control* parentControl) : VisualElement(parentControl) {}

Image::~Image() {
    if (Control* control = OwnControl()) {
        control->OnPaint = nullptr;
        control->OnClick = nullptr;
    }
    picture_ = Bitmap();
}

void Image::SetPicture(Bitmap picture) {
    if (!picture.IsEmpty()) {
        picture_ = std::move(picture);
    }
}

void Image::Init() {
    if (Zoom > 1 && !picture_.IsEmpty()) SetPicture(picture_.Zoomed(Zoom));
    AdoptControl(std::make_unique<PaintedControl>(*ParentControl(), Placement()));
    VisualElement::Init();
    Control* control = OwnControl();
    control->OnClick = [this] { FireEmptyEvent(Clicked); };
    control->OnPaint = [this](Canvas& canvas) {
        const TextSize size = OwnControl()->ClientSize();
        Paint(canvas, size.Width, size.Height);
    };
    control->SetColor(Color);
    if (AutoSize && !picture_.IsEmpty()) {
        control->SetSize(picture_.Width(), picture_.Height());
    }
}

void Image::Paint(Canvas& canvas, std::int32_t width, std::int32_t height) const {
    if (picture_.IsEmpty() || DrawMode == nullptr) {
        canvas.FillRect({0, 0, width, height}, Color);
        return;
    }
    (this->*DrawMode)(canvas, width, height);
}

void Image::DrawCentred(Canvas& canvas, std::int32_t width, std::int32_t height) const {
    const std::int32_t w = picture_.Width();
    const std::int32_t h = picture_.Height();
    const std::int32_t x = (width - w) / 2;
    const std::int32_t y = (height - h) / 2;
    canvas.DrawBitmap(picture_, {x, y});
    // Empty or inverted bands fill nothing.
    canvas.FillRect({0, 0, width, y}, Color);
    canvas.FillRect({0, y + h, width, height}, Color);
    canvas.FillRect({0, y, x, y + h}, Color);
    canvas.FillRect({x + w, y, width, y + h}, Color);
}

}  // namespace vib
