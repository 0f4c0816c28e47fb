// The window in a browser page. The controls keep their state in the in-memory model of the
// window layer (platform/headless); the page shows each attached control as an element of its
// own at the control's place and size (inputs for edit fields, buttons, canvases for painted
// controls) and hands the user's input back to the model, so that every keystroke, paste and
// click goes through the same handling as in the window. Message boxes are modal dialogs of
// the page; the program waits for them as for a system box.
#pragma once

#include <string>
#include <string_view>

namespace vib {

class Bitmap;
class Control;

namespace page {

// Shows the control as the page element of that id (the element's name). Controls are
// attached parent first; the top-level form becomes the window's area and its caption the
// page title.
void Attach(Control& control, std::string_view name);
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
