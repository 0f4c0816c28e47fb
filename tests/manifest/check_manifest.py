#!/usr/bin/env python3
"""Reads the manifest a Windows program carries in its resources (type 24, name 1) and holds
it to what the window needs: aware of the system's pixels per inch, classic controls.

    check_manifest.py <program.exe>

Fails, naming the fault, when the program has no manifest, when it is not well-formed XML,
when it does not declare system-wide awareness (dpiAware true), when it asks for per-monitor
awareness (the window is laid out once, for the pixels per inch read at start-up), or when it
depends on the newer common-controls library (visual styles would change every control's
look). Prints the manifest's size in bytes.
"""
import struct
import sys
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def manifest_of(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resources_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = []
    for k in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", image, table + 40 * k + 8)
        spans.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address %#x outside every section" % rva)

    base = offset(resources_rva) if resources_rva else None
    if base is None:
        return None

    def entries(directory):
        named, ids = struct.unpack_from("<HH", image, base + directory + 12)
        for k in range(named + ids):
            name, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * k)
            yield name, target

    def find(directory, wanted):
        for name, target in entries(directory):
            if wanted is None or name == wanted:
                return target
        return None

    level = 0
    for wanted in (RT_MANIFEST, 1, None):  # type, name, first language
        target = find(level, wanted)
        if target is None:
            return None
        level = target & 0x7FFFFFFF
    rva, size = struct.unpack_from("<II", image, base + level)
    start = offset(rva)
    return image[start:start + size]


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = manifest_of(f.read())
    faults = []
    if data is None:
        faults.append("no manifest (resource type 24, name 1)")
    else:
        print("manifest: %d bytes" % len(data))
        try:
            root = ET.fromstring(data)
        except ET.ParseError as error:
            faults.append("the manifest is not well-formed XML: %s" % error)
            root = None
        if root is not None:
            aware = [e.text.strip().lower() for e in root.iter(SETTINGS_2005 + "dpiAware") if e.text]
            if aware != ["true"]:
                faults.append("dpiAware is %s, not one element saying true" % (aware or "missing"))
            if list(root.iter(SETTINGS_2016 + "dpiAwareness")):
                faults.append("dpiAwareness asks for an awareness beyond the system's")
            for e in root.iter():
                if e.tag.endswith("assemblyIdentity") and \
                        e.get("name", "").lower() == "microsoft.windows.common-controls":
                    faults.append("depends on the newer common-controls library")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
