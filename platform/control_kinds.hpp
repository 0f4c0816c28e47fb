// What each kind of control is made of, for both backends (not part of the public layer).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/color.hpp"
#include "platform/constants.hpp"
#include "platform/control.hpp"

namespace vib {

enum class ControlKind : std::uint8_t { Form, Edit, Button, Static, Painted };

struct ControlKindTraits {
    ControlKind Kind = ControlKind::Painted;
    const char* ClassName = "";  // a class of the system, or one the window layer registers
    bool OwnClass = false;       // ours: painted through OnPaint, background erased in Color()
    std::uint32_t Style = 0;     // added to the styles the maker asks for
    std::uint32_t ExStyle = 0;
    Bounds Initial;                // where and how big it is made unless the maker says
    bool ParentColor = false;      // starts with the parent's colour, else with Color
    ColorValue Color = 0;          // also the colour of a control without a parent
    bool AsksSunken = false;       // starts sunken when its parent wants sunken children
    bool AlwaysSunken = false;     // counts as sunken from the start, styled as made
    std::uint8_t GivesUpKeys = 0;  // NavigationKey bits left to the window's navigation
};

inline constexpr std::array<ControlKindTraits, 5> kControlKinds = {{
    {.Kind = ControlKind::Form,
     .ClassName = "vibconvForm",
     .OwnClass = true,
     .Style = win::WsOverlappedWindow | win::WsClipChildren | win::WsClipSiblings,
     .ExStyle = win::WsExControlParent,
     .Initial = {0, 0, 320, 240},
     .ParentColor = true,
     .Color = ButtonFaceColor,
     .AlwaysSunken = true},
    {.Kind = ControlKind::Edit,
     .ClassName = "EDIT",
     .Initial = {0, 0, 100, 22},
     .Color = WindowBackgroundColor,
     .AsksSunken = true,
     .GivesUpKeys = NavTab | NavUpDown | NavPages},
    {.Kind = ControlKind::Button,
     .ClassName = "BUTTON",
     .Initial = {0, 0, 75, 25},
     .ParentColor = true,
     .Color = ButtonFaceColor,
     .AlwaysSunken = true,
     .GivesUpKeys = NavAll},
    {.Kind = ControlKind::Static,
     .ClassName = "STATIC",
     .Initial = {0, 0, 65, 17},
     .ParentColor = true,
     .Color = ButtonFaceColor},
    {.Kind = ControlKind::Painted,
     .ClassName = "vibconvPainted",
     .OwnClass = true,
     .Style = win::WsChild | win::WsVisible,
     .Initial = {0, 0, 40, 40},
     .ParentColor = true,
     .Color = ButtonFaceColor},
}};

constexpr const ControlKindTraits& TraitsOf(ControlKind kind) {
    return kControlKinds[static_cast<std::size_t>(kind)];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kControlKinds.size(); ++i) {
            if (static_cast<std::size_t>(kControlKinds[i].Kind) != i) return false;
        }
        return true;
    }(),
    "kControlKinds must be in the order of ControlKind");

}  // namespace vib
