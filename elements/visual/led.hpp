// A small round (or square) lamp that is either on or off and reports each real change.
#pragma once

#include <cstdint>
#include <optional>

#include "elements/visual/visual_element.hpp"
#include "platform/canvas.hpp"

namespace vib {

class LED : public VisualElement {
  public:
    explicit LED(Control* parentControl);
    ~LED() override;

    ColorValue OnColor = 0;     // body when on; wide glint when off
    ColorValue OffColor = 0;    // body when off; inner shadow when on; thin glint when off
    ColorValue GlintColor = 0;  // thin glint when on
    bool State = false;         // initial state, then the current one
    std::uint8_t Shape = 0;     // 0 round, 1 square
    bool Bezel = false;         // sunken rim and glint
    // The screen the lamp is drawn for: its pens and the rim's insets grow from their 96
    // pixels-per-inch widths as its size does.
    int PixelsPerInch = 96;

    EventLink StateChanged;  // Integer 1 after turning on, 0 after turning off
    EventLink Clicked;

    void TurnOn(TData& data, std::uint16_t index);
    void TurnOff(TData& data, std::uint16_t index);

    void Init() override;
    void Resized() override;

    // Draws the lamp on a client area of width x height; needs the tools Init makes.
    void Paint(Canvas& canvas, std::int32_t width, std::int32_t height) const;

  private:
    struct Tools {
        Pen Shadow;
        Pen Light;
        Brush On;
        Brush Off;
        Pen ThinOff;
        Pen ThinGlint;
        Pen WideLight;
        Pen WideOn;
    };

    void Switch(bool on, TData& data);
    void PaintRound(Canvas& canvas, std::int32_t right, std::int32_t bottom, const Pen& penA,
                    const Pen& penB) const;
    void PaintSquare(Canvas& canvas, std::int32_t right, std::int32_t bottom, const Pen& penA,
                     const Pen& penB) const;

    std::optional<Tools> tools_;
};

}  // namespace vib
