#!/usr/bin/env python3
"""The views and the state they read call nothing that reaches the disk, as their archives say.

Every symbol the checked archives (the views, the state) leave undefined is looked up in the
project's other archives. It may be defined only in a module the views may use: a whole library
("veltora_encoding"), one module of a library that holds plain values ("veltora_analysis:
audit_report"), or single functions of a module that also reads files ("veltora_localization:
language_resources:veltora::builtin_language_file"). Of the system, no std::filesystem operation
(the path's own functions are text), no file stream and no C call that opens or looks at a file.

usage: views_call_no_file_work.py NM --checked A.a... --libraries NAME=B.a... --allowed PLACE...
                                   [--expect FUNCTION...]
With --expect, the check of an archive that does reach the disk: it passes only when every
FUNCTION named is among the calls it reports, so the check is known to see them.
"""
import re
import subprocess
import sys

# The C library's ways to a file or a folder.
C_FILE_CALLS = {"open", "open64", "openat", "openat64", "creat", "fopen", "fopen64", "freopen", "opendir",
                "fdopendir", "stat", "stat64", "lstat", "lstat64", "fstatat", "fstatat64", "statx", "access",
                "faccessat", "readlink", "realpath", "getcwd", "chdir", "_wopen", "_wfopen", "_wstat"}


def symbols(nm, archive, *options):
    """(module, mangled symbol, type) of every symbol nm lists, module being the archive member."""
    out = subprocess.run([nm, *options, archive], check=True, capture_output=True, text=True).stdout
    module = None
    for line in out.splitlines():
        if line.endswith(".o:") or line.endswith(".obj:"):
            module = line[:-1]
        elif line.strip():
            parts = line.split()
            yield module, parts[-1], parts[-2]


def demangled(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines()))


def module_stem(module):
    return re.sub(r"\.(cpp\.)?o(bj)?$", "", module or "")


def system_way_to_disk(name):
    if name in C_FILE_CALLS:
        return True
    if re.match(r"std::(__cxx11::)?basic_(i|o)?fstream|std::basic_filebuf", name):
        return True
    # std::filesystem's operations; the path and its error type are plain values.
    return name.startswith("std::filesystem::") and not re.match(
        r"std::filesystem::(__cxx11::)?(path|filesystem_error|operator|hash_value)", name)


def main(argv):
    nm = argv[0]
    groups = {"--checked": [], "--libraries": [], "--allowed": [], "--expect": []}
    current = None
    for arg in argv[1:]:
        if arg in groups:
            current = groups[arg]
        else:
            current.append(arg)
    checked = groups["--checked"]
    libraries = dict(entry.split("=", 1) for entry in groups["--libraries"])

    undefined, defined_here = set(), set()
    for archive in checked:
        for _, symbol, kind in symbols(nm, archive):
            (undefined if kind == "U" else defined_here).add(symbol)
    undefined -= defined_here
    names = demangled(sorted(undefined))

    # Where each of them is defined (strong definitions only: inline functions and templates are
    # weak in every module that uses them).
    home = {}
    for library, archive in libraries.items():
        if archive in checked:
            continue
        for module, symbol, kind in symbols(nm, archive, "--defined-only"):
            if symbol in undefined and kind in "TDBR":
                home[symbol] = (library, module_stem(module))

    allowed = [place.split(":", 2) for place in groups["--allowed"]]

    def may_call(symbol):
        library, module = home[symbol]
        function = names[symbol].split("(")[0]
        for place in allowed:
            if place[0] != library:
                continue
            if len(place) == 1 or (place[1] == module and (len(place) == 2 or place[2] == function)):
                return True
        return False

    faults = []
    for symbol in sorted(undefined, key=lambda s: names[s]):
        name = names[symbol]
        if symbol in home and not may_call(symbol):
            library, module = home[symbol]
            faults.append(f"calls {name} ({library}, {module})")
        elif symbol not in home and system_way_to_disk(name):
            faults.append(f"calls {name} (system)")
    for fault in faults:
        print(fault)
    if not undefined or not home:
        print("nothing was read: the archives hold no calls into the project's libraries")
        return 1
    if groups["--expect"]:
        missed = [f for f in groups["--expect"] if not any(fault.startswith(f"calls {f}(") for fault in faults)]
        for function in missed:
            print(f"not reported: {function}")
        return 1 if missed else 0
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
