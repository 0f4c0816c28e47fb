# A gdb script that prints the way of one typed character through the converter's window,
# hop by hop, indented by stack depth, each element by its Id:
#   gdb -q -batch -x tools/trace-keystroke.py --args build/native/tests/app/app_tests \
#       --gtest_filter=Flow.ModesAndFrequencyChangeTheResults
# It follows the first character of the Nth Control::TypeText of the run (N from the
# environment, TRACE_TYPING, default 3: in that test, "50" typed into the frequency field with
# velocity given).
import os
import re

import gdb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(os.path.expanduser(__file__))))
WANTED = int(os.environ.get("TRACE_TYPING", "3"))
state = {"typing": 0, "tracing": False, "chars": 0, "base": 0, "names": {}, "last": None}


def element_names():
    """Element address -> Id name, from the live form."""
    with open(os.path.join(ROOT, "app/element_ids.hpp")) as f:
        ids = {int(n): name for name, n in re.findall(r"(\w+) = (\d+),", f.read())}
    form = gdb.parse_and_eval("'vib::(anonymous namespace)::currentForm'")
    slots = form.dereference()["elements_"]["_M_elems"]
    pointer = gdb.lookup_type("long").pointer()
    return {int(slots[i].address.cast(pointer).dereference()): ids.get(i + 1, "?")
            for i in range(len(ids))}


def depth():
    n, frame = 0, gdb.newest_frame()
    while frame is not None:
        n, frame = n + 1, frame.older()
    return n


class Hop(gdb.Breakpoint):
    def __init__(self, where, label, element=True):
        super().__init__(where, internal=True)
        self.label, self.element = label, element

    def stop(self):
        if not state["tracing"]:
            return False
        who = ""
        if self.element:
            try:
                this = int(gdb.parse_and_eval("this").cast(gdb.lookup_type("long")))
                who = state["names"].get(this, hex(this))
            except gdb.error:
                who = "?"
        # An inlined function has a breakpoint location per copy: print each hop once.
        hop = (self.label, who, depth())
        if hop == state["last"]:
            return False
        state["last"] = hop
        sal = gdb.newest_frame().find_sal()
        where = "%s:%d" % (os.path.relpath(sal.symtab.fullname(), ROOT), sal.line) if sal.symtab else ""
        print("%s%s %s  [%s]" % ("  " * (hop[2] - state["base"]), self.label, who, where))
        return False


class Typing(gdb.Breakpoint):
    def stop(self):
        state["typing"] += 1
        if state["typing"] == WANTED:
            state["names"] = element_names()
            state["tracing"], state["base"] = True, depth()
            print("---- Control::TypeText #%d, its first character" % WANTED)
        return False


class Character(gdb.Breakpoint):
    def stop(self):
        if state["tracing"]:
            state["chars"] += 1
            if state["chars"] == 2:
                state["tracing"] = False
                print("---- the next character: end of the trace")
        return False


def char_line():
    """Where the headless edit control takes a typed character (the function is inlined)."""
    folder = os.path.join(ROOT, "platform/headless")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name)) as f:
            lines = f.read().splitlines()
        if not any("EditBehaviour(" in line for line in lines):
            continue
        for i, line in enumerate(lines):
            if "if (m.Id == WmChar) {" in line:
                return "platform/headless/%s:%d" % (name, i + 1)
    raise gdb.GdbError("no WM_CHAR handling found in platform/headless")


CHAR_LINE = char_line()
Typing("vib::Control::TypeText", internal=True)
Character(CHAR_LINE, internal=True)
Hop(CHAR_LINE, "edit control: WM_CHAR", element=False)
Hop("ReplaceSelection", "edit control: text changed, EN_CHANGE",
    element=False)
Hop("vib::Control::NotifyFromParent", "Control::NotifyFromParent", element=False)
Hop("vib::Edit::TextChanged", "Edit::TextChanged")
Hop("vib::Edit::Value", "Edit::Value (read)")
Hop("vib::Hub::Input", "Hub::Input")
Hop("vib::MathParse::Calculate", "MathParse::Calculate")
Hop("vib::MathParse::Value", "MathParse::Value (read)")
Hop("vib::GetIndexData::Selected", "GetIndexData::Selected (read)")
Hop("vib::Edit::ShowValue", "Edit::ShowValue")
gdb.execute("set pagination off")
gdb.execute("run")
