"""Builds the HTML site: build_docs.py BUILD_DIR [--jobs N]

Copies the site's sources (docs/site) into BUILD_DIR/docs-src, where the extension writes
the generated pages beside them, and runs Sphinx on it into BUILD_DIR/docs with the
plug-ins of BUILD_DIR/mex and the Python package of BUILD_DIR/python. Every warning is an
error: the exit status is not 0 when a page, a link or an example failed.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.join(ROOT, "docs", "site")
# Written by the extension into the copy: left alone by the copying.
GENERATED = ("commands/RW", "gallery/_out/", "_run/", "guide/", "_intro.inc")


def stage(target):
    """Copies docs/site into target; removes copies of files that left docs/site."""
    kept = set()
    for folder, _, files in os.walk(SITE):
        for name in files:
            if name.endswith(".pyc"):
                continue
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, SITE)
            kept.add(relative)
            copy = os.path.join(target, relative)
            if not (os.path.exists(copy) and filecmp.cmp(source, copy, shallow=False)):
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                shutil.copy2(source, copy)
    for folder, _, files in os.walk(target):
        for name in files:
            relative = os.path.relpath(os.path.join(folder, name), target).replace(os.sep, "/")
            generated = relative.startswith(GENERATED) or (relative.startswith("gallery/") and relative != "gallery/index.rst")
            if relative not in kept and not generated and "__pycache__" not in relative:
                os.remove(os.path.join(folder, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="examples run at once")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    source, output = os.path.join(build, "docs-src"), os.path.join(build, "docs")
    stage(source)
    # Written afresh, so a page whose source has gone (a command removed) goes too.
    shutil.rmtree(output, ignore_errors=True)
    env = dict(os.environ, RW_ROOT=ROOT, RW_MEX_DIR=os.path.join(build, "mex"),
               RW_PYTHON_DIR=os.path.join(build, "python"), RW_DOCS_JOBS=str(args.jobs),
               MPLBACKEND="Agg", PYTHONDONTWRITEBYTECODE="1")
    # -E: every page read afresh, so a change of the extension reaches every page too.
    command = ["/usr/bin/python3", "-m", "sphinx", "-b", "html", "-E", "-W", "--keep-going", "-q",
               "-d", os.path.join(build, "docs-doctrees"), source, output]
    status = subprocess.call(command, env=env)
    if status == 0:
        print("the site: " + os.path.join(output, "index.html"))
    return status


if __name__ == "__main__":
    sys.exit(main())
