#include "elements/visual/led.hpp"

#include <cmath>
#include <memory>

#include "platform/dpi_scale.hpp"

namespace vib {

namespace {

constexpr ColorValue Grey = 0x808080;
constexpr ColorValue White = 0xFFFFFF;

// Nearest, ties to even, as the rest of the program rounds.
std::int32_t RoundToNearest(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace

LED::LED(Control* parentControl) : VisualElement(parentControl) {}

LED::~LED() {
    // The control outlives this part of the element: it must not paint or click into it.
    if (Control* control = OwnControl()) {
        control->OnPaint = nullptr;
        control->OnClick = nullptr;
    }
    tools_.reset();
}

void LED::Init() {
    AdoptControl(std::make_unique<PaintedControl>(*ParentControl(), Placement()));
    VisualElement::Init();
    // Made in this order, each colour resolved now.
    const std::int32_t thin = ScaleStroke(1, PixelsPerInch);
    const std::int32_t wide = ScaleStroke(2, PixelsPerInch);
    tools_.emplace(Tools{
        .Shadow = Pen(thin, Grey),
        .Light = Pen(thin, White),
        .On = Brush(OnColor),
        .Off = Brush(OffColor),
        .ThinOff = Pen(thin, OffColor),
        .ThinGlint = Pen(thin, GlintColor),
        .WideLight = Pen(wide, White),
        .WideOn = Pen(wide, OnColor),
    });
    Control* control = OwnControl();
    control->OnPaint = [this](Canvas& canvas) {
        const TextSize size = OwnControl()->ClientSize();
        Paint(canvas, size.Width, size.Height);
    };
    control->OnClick = [this] { FireEmptyEvent(Clicked); };
}

void LED::Resized() {
    if (Control* control = OwnControl()) {
        control->Invalidate();
    }
    VisualElement::Resized();
}

void LED::TurnOn(TData& data, std::uint16_t /*index*/) {
    Switch(true, data);
}

void LED::TurnOff(TData& data, std::uint16_t /*index*/) {
    Switch(false, data);
}

void LED::Switch(bool on, TData& data) {
    if (State == on) {
        return;
    }
    State = on;
    if (Control* control = OwnControl()) {
        control->Invalidate();
    }
    ScheduleInteger(data, StateChanged, on ? 1 : 0);
}

void LED::Paint(Canvas& canvas, std::int32_t width, std::int32_t height) const {
    if (!tools_) {
        return;
    }
    const Rect client{0, 0, width, height};
    canvas.FillRect(client, Color);

#ifdef VIBCONV_TEST_LEAK_LAMP_GDI
    // Only in vibconv_leaky, the proof that the soak's GDI census catches a leak: the body's
    // region is never deleted, one GDI object lost with every paint of a lamp.
    const Region& body =
        *new Region(Shape == 0 ? Region::Ellipse(client) : Region::Rectangle(client));
#else
    const Region body = Shape == 0 ? Region::Ellipse(client) : Region::Rectangle(client);
#endif
    canvas.FillRegion(body, State ? tools_->On : tools_->Off);

    if (!Bezel) {
        return;
    }
    const Pen& penA = State ? tools_->ThinGlint : tools_->ThinOff;
    const Pen& penB = State ? tools_->WideLight : tools_->WideOn;
    if (Shape == 0) {
        PaintRound(canvas, width, height, penA, penB);
    } else if (Shape == 1) {
        PaintSquare(canvas, width, height, penA, penB);
    }
}

void LED::PaintRound(Canvas& canvas, std::int32_t right, std::int32_t bottom, const Pen& penA,
                     const Pen& penB) const {
    const std::int32_t dx = right / 8;
    const std::int32_t dy = bottom / 8;
    // A pen is centred on its arc: a rim pen wider than a pixel is moved in by half its
    // width, so that all of it lies inside the lamp. One pixel of the drawing is `step`.
    const std::int32_t in = tools_->Shadow.Width() / 2;
    const std::int32_t step = tools_->Shadow.Width();
    const std::int32_t left = in;
    const std::int32_t top = in;
    const std::int32_t rimRight = right - in;
    const std::int32_t rimBottom = bottom - in;
    const Rect rim{left, top, rimRight, rimBottom};

    canvas.SelectPen(tools_->Shadow);
    canvas.Arc(rim, {rimRight, top}, {left, rimBottom});
    canvas.SelectPen(tools_->Light);
    canvas.Arc(rim, {left, rimBottom}, {rimRight, top});
    if (State) {
        canvas.SelectPen(tools_->ThinOff);
        canvas.Arc({left + step, top + step, rimRight - step, rimBottom - step},
                   {left + dx - step, rimBottom - step}, {rimRight - step, top + dy - step});
    }

    // Taken from the right and bottom edges alone.
    const std::int32_t innerLeft = right / 5;
    const std::int32_t innerRight = right - innerLeft;
    const std::int32_t innerTop = bottom / 5;
    const std::int32_t innerBottom = bottom - innerTop;
    const Rect inner{innerLeft, innerTop, innerRight, innerBottom};
    const auto glint = [&](const Pen& pen, double factor) {
        const std::int32_t ex = RoundToNearest((innerRight - innerLeft) * factor);
        const std::int32_t ey = RoundToNearest((innerBottom - innerTop) * factor);
        canvas.SelectPen(pen);
        canvas.Arc(inner, {innerLeft + ex, innerTop}, {innerLeft, innerTop + ey});
    };
    glint(penA, 0.52);
    glint(penB, 0.24);
}

void LED::PaintSquare(Canvas& canvas, std::int32_t right, std::int32_t bottom, const Pen& penA,
                      const Pen& penB) const {
    constexpr std::int32_t left = 0;
    constexpr std::int32_t top = 0;

    canvas.SelectPen(tools_->Shadow);
    canvas.MoveTo({left, bottom});
    canvas.LineTo({left, top});
    canvas.LineTo({right, top});
    canvas.SelectPen(tools_->Light);
    canvas.MoveTo({right - 1, top});
    canvas.LineTo({right - 1, bottom - 1});
    canvas.LineTo({left, bottom - 1});
    if (State) {
        canvas.SelectPen(tools_->ThinOff);
        canvas.MoveTo({right - 2, top + 1});
        canvas.LineTo({right - 2, bottom - 2});
        canvas.LineTo({left, bottom - 2});
    }

    const std::int32_t innerLeft = right / 12;
    const std::int32_t innerRight = right - innerLeft;
    const std::int32_t innerTop = bottom / 8;
    const std::int32_t innerBottom = bottom - innerTop;
    canvas.SelectPen(penA);
    canvas.MoveTo({innerLeft + 1, innerBottom - 2});
    canvas.LineTo({innerLeft + 1, innerTop + 1});
    canvas.LineTo({innerLeft + (innerRight - innerLeft) / 3, innerTop + 1});
    canvas.SelectPen(penB);
    canvas.MoveTo({innerLeft + 1, innerTop + 2});
    canvas.LineTo({innerLeft + 1, innerTop + 1});
    canvas.LineTo({innerLeft + 2, innerTop + 1});
}

}  // namespace vib
