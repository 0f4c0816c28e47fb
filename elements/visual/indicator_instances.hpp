// Settings of the program's three lamps and its logo picture, for the form to apply.
#pragma once

#include <cstdint>

#include "elements/visual/image.hpp"
#include "elements/visual/led.hpp"
#include "platform/bitmap.hpp"
#include "platform/color.hpp"

namespace vib::instances {

struct LampSettings {
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width = 25;
    std::int32_t Height = 25;
    std::uint8_t Align = 0;
    std::int32_t TabOrder = 0;
    ColorValue Color = ButtonFaceColor;
    std::uint8_t Edge = 1;
    std::uint8_t EdgeStyle = 0;
    bool Visible = true;
    bool Enabled = true;
    std::int32_t Cursor = 0;
    bool CaptureMouse = false;
    ColorValue OnColor = 255;          // red
    ColorValue OffColor = 128;         // dark red
    ColorValue GlintColor = 0xFFFFFF;  // white
    bool State = false;
    std::uint8_t Shape = 0;  // round
    bool Bezel = true;
};

// Elements 38 to 40, each beside its quantity button.
inline constexpr LampSettings DisplacementLamp{.Left = 485, .Top = 75};
inline constexpr LampSettings VelocityLamp{.Left = 485, .Top = 135};
inline constexpr LampSettings AccelerationLamp{.Left = 485, .Top = 205};

struct ImageSettings {
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;
    std::uint8_t Align = 0;
    std::int32_t TabOrder = 0;
    ColorValue Color = ButtonFaceColor;
    std::uint8_t Edge = 1;
    std::uint8_t EdgeStyle = 0;
    bool Visible = true;
    bool Enabled = false;  // the picture takes no mouse input
    std::int32_t Cursor = 0;
    bool CaptureMouse = false;
    bool AutoSize = false;
    const char* PictureResource = "BITMAP0";
};

// Element 54: the logo, 5 pixels smaller each way than its 120 x 130 picture.
inline constexpr ImageSettings LogoImage{.Left = 420, .Top = 235, .Width = 115, .Height = 125};

// The settings every windowed element has, in the order the elements store them.
template <class Settings, class Visual>
void ApplyCommon(const Settings& s, Visual& e) {
    e.Left = s.Left;
    e.Top = s.Top;
    e.Width = s.Width;
    e.Height = s.Height;
    e.Align = s.Align;
    e.TabOrder = s.TabOrder;
    e.Color = s.Color;
    e.Edge = s.Edge;
    e.EdgeStyle = s.EdgeStyle;
    e.Hint.clear();
    e.Font = StandardFont();
    e.ParentFont = false;
    e.Visible = s.Visible;
    e.Enabled = s.Enabled;
    e.Cursor = s.Cursor;
    e.CaptureMouse = s.CaptureMouse;
}

// Writes the settings (the font is the program's standard one, the hint empty); Init is the
// caller's next step.
inline void Apply(const LampSettings& s, LED& lamp) {
    ApplyCommon(s, lamp);
    lamp.OnColor = s.OnColor;
    lamp.OffColor = s.OffColor;
    lamp.GlintColor = s.GlintColor;
    lamp.State = s.State;
    lamp.Shape = s.Shape;
    lamp.Bezel = s.Bezel;
}

// Writes the plain settings, then, in this order, AutoSize and DrawMode and the picture
// loaded from the module (a missing resource leaves the picture empty).
inline void Apply(const ImageSettings& s, Image& image) {
    ApplyCommon(s, image);
    image.AutoSize = s.AutoSize;
    image.DrawMode = &Image::DrawCentred;
    image.SetPicture(Bitmap::FromResource(s.PictureResource));
}

}  // namespace vib::instances
