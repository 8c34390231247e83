#!/usr/bin/env python3
"""Checks which way the code folders include each other.

Reads every #include "..." line of the code folders, prints the folder graph
(each edge with the number of include lines behind it) and exits non-zero
when the graph has a cycle or an edge that points up the layer order below.
A sub-folder is a folder of its own; it sits in the layer of its nearest
listed ancestor unless it is listed itself.

    tools/check_layers.py [ROOT]
"""
import os
import re
import sys

# Bottom to top: a folder may include only itself and folders before it.
LAYERS = [
    "base",
    "core",
    "platform",
    "ui",
    "game/model",
    "game/scene",
    "game/controls",
    "game/play",
    "settings",
    "screens",
    "app",
]

# Folders that are not code of the program (build trees: build*).
SKIP = {"tests", "bench", "fuzz", "tools", "data", "scripts", "docs"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(folder):
    """Index in LAYERS of the folder's own entry or nearest listed ancestor."""
    parts = folder.split("/")
    while parts:
        name = "/".join(parts)
        if name in LAYERS:
            return LAYERS.index(name)
        parts.pop()
    return None


def code_files(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if top.startswith((".", "build")) or top in SKIP or not os.path.isdir(path):
            continue
        for dirpath, dirnames, filenames in os.walk(path):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(dirpath, name)


def include_edges(root):
    """{(from_folder, to_folder): count} for every include across folders,
    and the set of folders that hold code."""
    edges = {}
    folders = set()
    for path in code_files(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        src = os.path.dirname(rel)
        folders.add(src)
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if "/" in target:
                    dst = os.path.dirname(target)
                    # Only the project's own folders; generated or system
                    # headers in quotes are not part of the graph.
                    if not os.path.isdir(os.path.join(root, dst)):
                        continue
                else:
                    dst = src
                if dst != src:
                    edges[(src, dst)] = edges.get((src, dst), 0) + 1
    return edges, folders


def tangles(edges):
    """The strongly connected groups of more than one folder, each as a
    sorted list: every folder of a group reaches every other one."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, []).append(b)
        graph.setdefault(b, [])
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(n):
        index[n] = low[n] = len(index)
        stack.append(n)
        on_stack.add(n)
        for m in sorted(graph[n]):
            if m not in index:
                visit(m)
                low[n] = min(low[n], low[m])
            elif m in on_stack:
                low[n] = min(low[n], index[m])
        if low[n] == index[n]:
            group = []
            while True:
                m = stack.pop()
                on_stack.discard(m)
                group.append(m)
                if m == n:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for n in sorted(graph):
        if n not in index:
            visit(n)
    return sorted(groups)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    edges, folders = include_edges(root)

    print("folder graph (from -> to: include lines):")
    for (a, b), n in sorted(edges.items(), key=lambda e: (layer_of(e[0][0]) or 0, e[0])):
        print(f"  {a} -> {b}: {n}")

    problems = []
    for folder in sorted(folders | {b for _, b in edges}):
        if layer_of(folder) is None:
            problems.append(f"folder {folder} is in no layer (add it to LAYERS in tools/check_layers.py)")
    for (a, b), n in sorted(edges.items()):
        la, lb = layer_of(a), layer_of(b)
        if la is not None and lb is not None and lb > la:
            problems.append(f"{a} includes {b} ({n} lines): {b} is above {a}")
    for group in tangles(edges):
        problems.append("cycle through " + ", ".join(group))

    if problems:
        for p in problems:
            print("error: " + p, file=sys.stderr)
        return 1
    print("layers: every edge points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
