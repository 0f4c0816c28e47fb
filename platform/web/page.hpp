// The window in a browser page. The controls keep their state in the in-memory model of the
// window layer (platform/headless); the page shows each attached control as an element of its
// own (inputs for edit fields, buttons, canvases for painted controls) and hands the user's
// input back to the model, so that every keystroke, paste and click goes through the same
// handling as in the window. Message boxes are modal dialogs of the page; the program waits
// for them as for a system box.
//
// The page's elements are written as markup (platform/web/markup.hpp), at the controls'
// places and in their looks. The page file carries the markup of a fresh window, written when
// the page is built by running the program once; a start that shows the same window only
// connects to those elements, any other writes its own markup first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vib {

class Bitmap;
class Control;

namespace page {

// What a control means to the reader of the page, beyond what the control itself shows.
struct Presentation {
    // The element whose text names this one for a screen reader (a field's label).
    std::string_view labelledBy;
    // A field for numbers: phones offer their decimal keypad for it.
    bool number = false;
    // Painted for the eye only (a lamp that repeats a pressed button, a logo).
    bool decorative = false;
    // A button that stays pressed while this says so (the lamp of a mode button).
    std::function<bool()> pressed;
};

// Shows the control as the page element of that id (the element's name). Controls are
// attached parent first and in the order a reader goes through them; the top-level form
// becomes the window's area and its caption the page's heading and title.
void Attach(Control& control, std::string_view name, Presentation presentation = {});
// The picture a painted control draws (its bitmap operations draw this one).
void SetPicture(Control& control, const Bitmap& picture);
// The page follows the model's notices from now on: what changed, what was painted, and the
// message boxes, which become the page's dialogs.
void FollowModel();
// Shows what the notices since the last update have changed.
void Update();
// The window is shown and takes input.
void MarkReady();
// The program's command line as the page's address gives it: "?ih" is the "/ih" switch.
std::string CommandLineFromAddress(std::string_view program);

}  // namespace page
}  // namespace vib
