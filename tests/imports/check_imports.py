#!/usr/bin/env python3
"""check_imports.py --objdump OBJDUMP --allow LIST --deny LIST [--cc CC] EXE

Checks that a 32-bit Windows program starts on Windows XP SP3 and every later Windows:

  * every function it imports is in the allow-list (DLL!function, one a line), the functions
    checked to exist in XP SP3's system DLLs;
  * no import matches the deny-list of functions that came after XP (DLL!pattern or pattern,
    shell wildcards), so that a careless addition to the allow-list still fails;
  * with --cc, the Win32 functions of the allow-list are declared by the Windows headers when
    they target XP SP3 (_WIN32_WINNT 0x0501), a second, mechanical witness;
  * the PE header asks for no OS and subsystem version above 5.1, and the image is PE32.

Prints every finding and exits 1 if there is any.
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys
import tempfile

XP = (5, 1)
# The C runtime's functions are checked against XP's msvcrt.dll in the list itself; the
# headers of the toolchain's C library say nothing about which msvcrt.dll has them.
CRT_DLLS = {"msvcrt.dll"}
HEADERS = ["windows.h", "commctrl.h", "shellapi.h"]

IMPORT = re.compile(r"^\t[0-9a-fA-F]+\t\s*(\d+)\s+(\S+)")
DLL = re.compile(r"^\tDLL Name: (\S+)")


def key(dll, function):
    return "%s!%s" % (dll.lower(), function)


def read_list(path):
    """Entries of a list file: one a line, '#' starts a comment."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                entries.append((line, number))
    return entries


def read_pe(objdump, exe):
    # objdump translates its headings ("DLL Name:") under a Russian locale.
    text = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL="C")).stdout
    fields = {}
    for line in text.splitlines():
        m = re.match(r"^(\w+)\s+([0-9a-fA-F]+)", line)
        if m and m.group(1) not in fields:
            fields[m.group(1)] = m.group(2)
    imports = []
    dll = None
    for line in text.splitlines():
        m = DLL.match(line)
        if m:
            dll = m.group(1)
            continue
        if not line.strip():
            dll = None
            continue
        m = IMPORT.match(line)
        if dll and m:
            ordinal, name = m.groups()
            imports.append(key(dll, "#" + ordinal if name == "<none>" else name))
    return fields, imports


def check_header(fields, findings):
    if fields.get("Magic") != "010b":
        findings.append("the image is not PE32 (Magic %s)" % fields.get("Magic"))
    for what in ("OSystem", "Subsystem"):
        try:
            version = (int(fields["Major%sVersion" % what]), int(fields["Minor%sVersion" % what]))
        except KeyError:
            findings.append("objdump shows no %s version" % what)
            continue
        if version > XP:
            findings.append("%s version %d.%d is above 5.1: XP refuses to start the program"
                            % (what, *version))


def check_declared(cc, allowed, findings):
    """Compiles one reference to each Win32 function of the allow-list against the headers
    as they are for XP SP3; a function the headers keep for a later Windows fails."""
    names = sorted({entry.split("!", 1)[1] for entry in allowed
                    if entry.split("!", 1)[0] not in CRT_DLLS and "#" not in entry})
    source = "".join("#include <%s>\n" % h for h in HEADERS)
    source += "".join("void *ref_%d = (void *)&%s;\n" % (i, n) for i, n in enumerate(names))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "declared.c")
        with open(path, "w") as f:
            f.write(source)
        result = subprocess.run(
            [cc, "-fsyntax-only", "-D_WIN32_WINNT=0x0501", "-DWINVER=0x0501",
             "-D_WIN32_IE=0x0600", "-DWIN32_LEAN_AND_MEAN", path],
            capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if result.returncode:
        undeclared = sorted(set(re.findall(r"['\u2018](\w+)['\u2019] undeclared", result.stderr)))
        for name in undeclared:
            findings.append("%s is not declared for XP SP3 by the Windows headers" % name)
        if not undeclared:
            findings.append("the header check did not compile:\n" + result.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--allow", required=True)
    parser.add_argument("--deny", required=True)
    parser.add_argument("--cc", help="C compiler of the target, for the header check")
    parser.add_argument("exe")
    args = parser.parse_args()

    findings = []
    allowed = {}
    for entry, number in read_list(args.allow):
        if "!" not in entry:
            findings.append("%s:%d: not DLL!function: %s" % (args.allow, number, entry))
            continue
        dll, function = entry.split("!", 1)
        allowed[key(dll, function)] = number
    denied = []
    for entry, _ in read_list(args.deny):
        dll, _, pattern = entry.rpartition("!")
        denied.append((dll.lower() or "*", pattern, entry))

    def late(entry):
        dll, function = entry.split("!", 1)
        return [text for d, p, text in denied
                if fnmatch.fnmatchcase(dll, d) and fnmatch.fnmatchcase(function, p)]

    fields, imports = read_pe(args.objdump, args.exe)
    if not imports:
        findings.append("objdump shows no imports at all")
    check_header(fields, findings)
    for entry in imports:
        if entry not in allowed:
            findings.append("%s is imported but not in the allow-list %s"
                            % (entry, os.path.basename(args.allow)))
        for pattern in late(entry):
            findings.append("%s is imported and came after XP (deny-list: %s)" % (entry, pattern))
    for entry, number in sorted(allowed.items()):
        for pattern in late(entry):
            findings.append("%s:%d: %s is in the allow-list but came after XP (deny-list: %s)"
                            % (os.path.basename(args.allow), number, entry, pattern))
    if args.cc:
        check_declared(args.cc, allowed, findings)

    name = os.path.basename(args.exe)
    for finding in findings:
        print("%s: %s" % (name, finding))
    print("%s: %d imports from %d DLLs, OS %s.%s, subsystem %s.%s: %s"
          % (name, len(imports), len({i.split("!")[0] for i in imports}),
             fields.get("MajorOSystemVersion"), fields.get("MinorOSystemVersion"),
             fields.get("MajorSubsystemVersion"), fields.get("MinorSubsystemVersion"),
             "%d problems" % len(findings) if findings else "fit for XP SP3"))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
