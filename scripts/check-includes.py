#!/usr/bin/env python3
"""Compiles every source of the tree once with gcc, without precompiled headers and with warnings as
errors, syntax only: a file that leans on a header it does not include, or a warning that only gcc
gives, fails here although the clang test build (which hands every file its precompiled headers)
passes.

Usage: check-includes.py BUILD_DIR [JOBS [PATH...]]
BUILD_DIR is a gcc configuration of the tree (compile_commands.json, no TERVO_PCH). The fuzz
targets, which only the clang sanitizer build makes, are checked with the flags of the widget-free
libraries they link. PATHs (parts of a source's path) check only the sources that name one. Prints each failing file's diagnostics and exits 1 when any file fails.
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


# gcc collects its garbage whenever its heap has grown by a share since the last collection; the
# largest source here needs some 600 MB, so below a heap of 1 GB it collects none, which saves a
# tenth of the check's time and changes nothing that gcc reports.
GCC_MEMORY = ["--param=ggc-min-heapsize=1048576"]


def huge_page_env(build, top):
    """The compilers' environment with their heaps in transparent huge pages: gcc's own heap by
    scripts/hugeheap.c, preloaded (built here with gcc; without it the check runs as before), and
    the C library's allocator by its tunable. Huge pages change no result, only how often the
    compiler faults on fresh memory and misses the TLB, which took half of its time."""
    env = dict(os.environ)
    tunables = [t for t in env.get("GLIBC_TUNABLES", "").split(":") if t and not t.startswith("glibc.malloc.hugetlb=")]
    env["GLIBC_TUNABLES"] = ":".join(tunables + ["glibc.malloc.hugetlb=1"])
    shim = os.path.join(build, "hugeheap.so")
    r = subprocess.run(["gcc", "-O2", "-Wall", "-Wextra", "-Werror", "-shared", "-fPIC", "-o", shim,
                        os.path.join(top, "scripts", "hugeheap.c"), "-ldl"], capture_output=True, text=True)
    if r.returncode == 0:
        env["LD_PRELOAD"] = " ".join([shim] + env.get("LD_PRELOAD", "").split())
    else:
        print(f"huge pages for gcc's heap left out: scripts/hugeheap.c does not build\n{r.stdout}{r.stderr}")
    return env


def syntax_only(args, source):
    """The compile command of `source` with its output dropped: -fsyntax-only instead of -o/-c."""
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a in ("-c", source):
            continue
        out.append(a)
    memory = GCC_MEMORY if "clang" not in os.path.basename(args[0]) else []
    return out + memory + ["-Werror", "-fsyntax-only", source]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count() or 1
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)

    commands = []
    core_args = None
    for e in entries:
        source = os.path.normpath(os.path.join(e["directory"], e["file"]))
        if source.startswith(build + os.sep):
            continue  # the meta-object compiler's output: generated, not ours
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        if "-include-pch" in " ".join(args):
            sys.exit(f"{build} is configured with precompiled headers: it cannot check includes")
        commands.append((e["directory"], source, syntax_only(args, source)))
        if core_args is None and os.sep + "recorder" + os.sep in source and os.sep + "ui" + os.sep not in source:
            core_args = (e["directory"], source, args)

    only = sys.argv[3:]
    fuzz = os.path.join(top, "tests", "fuzz")
    if core_args and os.path.isdir(fuzz):
        directory, core_source, args = core_args
        for name in sorted(os.listdir(fuzz)):
            if name.endswith(".cpp"):
                source = os.path.join(fuzz, name)
                commands.append((directory, source, syntax_only(args, core_source)[:-1] + [source]))

    if only:
        commands = [c for c in commands if any(p in c[1] for p in only)]
    # A source that several targets build with the same command (a shared test helper) is
    # checked once.
    unique = {}
    for c in commands:
        unique.setdefault((c[0], c[1], tuple(c[2])), c)
    commands = list(unique.values())

    # The tests' sources, which take the longest, go first, so that the check does not end on
    # one of them alone.
    commands.sort(key=lambda c: os.sep + "tests" + os.sep not in c[1])
    env = huge_page_env(build, top)

    def run(cmd):
        """Compiles one source; its output, exit code and CPU-seconds (user and system)."""
        directory, source, args = cmd
        p = subprocess.Popen(args, cwd=directory, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        text = p.stdout.read().decode(errors="replace")
        p.stdout.close()
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        return source, p.returncode, text, usage.ru_utime + usage.ru_stime

    failed = []
    cpu = []
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, code, text, seconds in pool.map(run, commands):
            cpu.append((seconds, source))
            if code != 0 or text.strip():
                failed.append(source)
                sys.stdout.write(text)
    cpu.sort(reverse=True)
    # Every file's CPU-seconds, heaviest first, for whoever looks for where the check's time goes.
    with open(os.path.join(build, "check-cpu.tsv"), "w", encoding="utf-8") as f:
        f.writelines(f"{t:.2f}\t{os.path.relpath(s, top)}\n" for t, s in cpu)
    heaviest = ", ".join(f"{os.path.relpath(s, top)} {t:.1f} s" for t, s in cpu[:3])
    print(f"gcc without precompiled headers: {len(commands)} files checked, {len(failed)} failing, "
          f"{sum(t for t, _ in cpu):.0f} CPU-seconds (heaviest {heaviest})")
    for source in failed:
        print(f"  {os.path.relpath(source, top)}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
