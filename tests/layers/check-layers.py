#!/usr/bin/env python3
"""Checks which layer each program source uses.

Every #include of every source of core/, render/, gui/, cli/ and web/ is
resolved as the compiler resolves it: a quoted name first beside the file
that includes it, then (quoted or not) in the folders the build gives the
compiler, the layers' folders of a configured build tree (build/layers/*/).
What resolves to a file of the program must lie in a layer the including
file may use. Two more rules: no part of the workbench includes its window
(gui/workbench/Workbench.h), and no files include each other round (a
cycle among the units, a unit being a header with its source).

Usage: check-layers.py BUILD_DIR [--tree DIR] [--allow FILE]

BUILD_DIR is a configured build tree; --tree checks another copy of the
sources laid out as the configured ones (the checker's own test uses it);
--allow names the known faults, one finding a line as this script prints
them, which are reported but do not fail the check.
"""

import argparse
import os
import re
import sys

PROGRAM_FOLDERS = ("core", "render", "gui", "cli", "web")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")

CORE = {"platform", "tactics", "session", "diskimage"}
# Which layers each layer may use besides itself.
MAY_USE = {
    "platform": set(),
    "tactics": {"platform"},
    "session": {"platform", "tactics"},
    "diskimage": {"platform", "tactics"},
    "scene": CORE,
    "render": CORE | {"scene"},
}
MAY_USE["widgets"] = MAY_USE["render"] | {"render"}
MAY_USE["workbench"] = MAY_USE["widgets"] | {"widgets"}
MAY_USE["editor"] = MAY_USE["workbench"] | {"workbench"}
MAY_USE["maintenance"] = MAY_USE["editor"] | {"editor"}
MAY_USE["app"] = MAY_USE["maintenance"] | {"maintenance"}
MAY_USE["cli"] = set(CORE)
MAY_USE["cli/paint"] = CORE | {"cli", "scene", "render"}
MAY_USE["web"] = CORE | {"scene"}

WINDOW = "gui/workbench/Workbench"

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.M)
COMMENTS = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)


def layer_of(rel):
    """The layer of a file given relative to the source root, or None."""
    parts = rel.split("/")
    if parts[0] == "core" and len(parts) > 2:
        return parts[1]
    if parts[0] == "render":
        return "scene" if len(parts) > 2 and parts[1] == "scene" else "render"
    if parts[0] == "gui" and len(parts) > 2:
        return parts[1]
    if parts[0] == "cli":
        return "cli/paint" if len(parts) > 2 and parts[1] == "paint" else "cli"
    if parts[0] == "web":
        return "web"
    return None


def configured_source_dir(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return os.path.realpath(line.split("=", 1)[1].strip())
    sys.exit(f"{build} is not a configured build tree (no CMAKE_HOME_DIRECTORY in CMakeCache.txt)")


def search_folders(build, configured, tree):
    """The folders the build puts on the include path, moved into tree where
    they are folders of the configured sources."""
    stages = os.path.join(build, "layers")
    if not os.path.isdir(stages):
        sys.exit(f"{stages} is missing: configure the build tree first")
    folders = []
    for stage in sorted(os.listdir(stages)):
        stage_dir = os.path.join(stages, stage)
        if not os.path.isdir(stage_dir):
            continue
        for name in sorted(os.listdir(stage_dir)):
            target = os.path.realpath(os.path.join(stage_dir, name))
            rel = os.path.relpath(target, configured)
            if rel.startswith(".."):
                folders.append(stage_dir)  # outside the program (a library's headers)
            else:
                folders.append((stage_dir, name, os.path.join(tree, rel)))
    return folders


def resolve(spelling, quoted, including_dir, folders):
    candidates = []
    if quoted:
        candidates.append(os.path.join(including_dir, spelling))
    for folder in folders:
        if isinstance(folder, tuple):
            _, name, real = folder
            first, _, rest = spelling.partition("/")
            if first == name and rest:
                candidates.append(os.path.join(real, rest))
        else:
            candidates.append(os.path.join(folder, spelling))
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.realpath(candidate)
    return None


def program_sources(tree):
    for top in PROGRAM_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(tree, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.join(folder, name)


def unit(rel):
    return os.path.splitext(rel)[0]


def cycles(edges):
    """The groups of units that reach each other (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        work = [(node, iter(sorted(edges.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[current])
            if low[current] == index[current]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == current:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return sorted(found)


def findings(tree, folders):
    tree = os.path.realpath(tree)
    result = []
    edges = {}
    for path in program_sources(tree):
        rel = os.path.relpath(path, tree)
        layer = layer_of(rel)
        with open(path, encoding="utf-8", errors="replace") as source:
            text = COMMENTS.sub("", source.read())
        for bracket, spelling in INCLUDE.findall(text):
            target = resolve(spelling, bracket == '"', os.path.dirname(path), folders)
            if target is None:
                continue
            target_rel = os.path.relpath(target, tree)
            if target_rel.startswith(".."):
                continue
            used = layer_of(target_rel)
            if used is None:
                result.append(f"outside {rel} {target_rel}")
                continue
            if unit(target_rel) != unit(rel):
                edges.setdefault(unit(rel), set()).add(unit(target_rel))
            if used != layer and used not in MAY_USE.get(layer, set()):
                result.append(f"layer {rel} {target_rel}")
            if unit(target_rel) == WINDOW and layer == "workbench" and unit(rel) != WINDOW:
                result.append(f"window {rel}")
    for group in cycles(edges):
        result.append("cycle " + " ".join(group))
    return result


def allowed(path):
    known = []
    if path:
        with open(path, encoding="utf-8") as listing:
            for line in listing:
                line = line.split("#", 1)[0].strip()
                if line:
                    known.append(" ".join(line.split()))
    return known


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--tree")
    parser.add_argument("--allow")
    args = parser.parse_args()
    configured = configured_source_dir(args.build)
    tree = args.tree or configured
    folders = search_folders(args.build, configured, os.path.realpath(tree))
    known = allowed(args.allow)
    found = findings(tree, folders)
    faults = [f for f in found if f not in known]
    for f in found:
        if f in known:
            print(f"known: {f}")
    for k in known:
        if k not in found:
            print(f"no longer found, delete from the list: {k}")
    for f in faults:
        print(f"FAULT: {f}")
    print(f"{len(found) - len(faults)} known, {len(faults)} new")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
