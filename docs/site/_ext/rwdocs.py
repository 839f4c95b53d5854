"""The Sphinx extension that builds Raywright's site from the sources.

- Every help file (src/gateways/*/RW*.m, src/mex/**/RW*.m) becomes a command page,
  read by the same parser that writes the Python docstrings (make_help_texts.py).
- Every example script (examples/{gallery,task,study}_*.m, python/examples/*.py) is run
  when the site is built; its page shows its figures, its output and its code, both
  hosts side by side where a script of the same name exists in both.
- The README's sections are pages that include them.
- ``rw-run`` blocks (the tutorials) are run when their page is read, in one Octave or
  Python session per page, with their output and figures shown beneath them.
Anything that fails is a warning, so a build with -W fails on it.
"""
import concurrent.futures
import glob
import importlib
import inspect
import json
import os
import re
import shutil
import subprocess
import sys
import textwrap

from docutils import nodes
from docutils.parsers.rst import Directive, directives
from sphinx.util import logging

import rwhelp

logger = logging.getLogger(__name__)

OCTAVE = ["octave", "--no-gui", "--norc", "--quiet", "--no-history", "--no-window-system"]
PYTHON = "/usr/bin/python3"
TIMEOUT = 600
BLOCK_END = "@@rw-block-end@@"

# Page titles of the command folders; a folder not named here is titled by its name.
GROUPS = [
    ("create", "Field creation"), ("elements", "Optical elements"),
    ("propagation", "Free-space propagation"), ("medium", "Propagation through a medium"),
    ("multilayer", "Thin-film multilayers"), ("readout", "Read-out, profiles and combination"),
    ("grid", "The grid"), ("display", "Display"), ("advice", "Advice"),
    ("metrics", "Beam and image metrics"), ("studies", "Studies"), ("system", "Systems"),
    ("resonators", "Resonators"),
]
# The README's sections that are pages of their own, in this order.
README_PAGES = [
    ("start", "Two commands"), ("tour", "A short tour"), ("python", "Python"), ("conventions", "Conventions"),
    ("conventions_other_tools", "Conventions compared with other tools"),
    ("systems", "Systems and resonator modes"), ("turbulence", "Light through turbulence"),
    ("threads", "Threads"),
    ("memory", "Large fields and memory"), ("studies", "Studies on many cores and machines"),
    ("matlab", "Building for MATLAB"),
]
# Markdown files shown whole as pages of the guide.
FILE_PAGES = [("benchmarks", "bench/README.md")]
# How an Octave example of each kind is called: its figures go to the folder given.
OCTAVE_CALLS = {
    "gallery": "{name} ('{out}');",
    "study": "{name} ('output', '{out}', 'progress', false);",
    "task": "{name};",
}


def help_parser(root):
    folder = os.path.join(root, "src", "python")
    if folder not in sys.path:
        sys.path.insert(0, folder)
    import make_help_texts
    return make_help_texts


def commands(root):
    """{name: (help file, folder)} of every help file; a compiled command's help file
    wins over an Octave one of the same name."""
    found = {}
    for path in sorted(glob.glob(os.path.join(root, "src", "mex", "**", "RW*.m"), recursive=True)):
        found[os.path.splitext(os.path.basename(path))[0]] = path
    for path in sorted(glob.glob(os.path.join(root, "src", "gateways", "*", "RW*.m"))):
        found[os.path.splitext(os.path.basename(path))[0]] = path
    return {name: (path, os.path.basename(os.path.dirname(path))) for name, path in sorted(found.items())}


def examples(root):
    """{name: {"octave": path, "python": path}} of the example scripts."""
    found = {}
    for kind in OCTAVE_CALLS:
        for path in glob.glob(os.path.join(root, "examples", kind + "_*.m")):
            name = os.path.splitext(os.path.basename(path))[0]
            if name != "study_options":  # the studies' option parser, not a study
                found.setdefault(name, {})["octave"] = path
    for path in glob.glob(os.path.join(root, "python", "examples", "*.py")):
        found.setdefault(os.path.splitext(os.path.basename(path))[0], {})["python"] = path
    return dict(sorted(found.items()))


def run(command, cwd, env_extra):
    env = dict(os.environ, MPLBACKEND="Agg", **env_extra)
    try:
        done = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return 1, "", "timed out after %d s" % TIMEOUT
    return done.returncode, done.stdout, done.stderr


def pictures(folder):
    """The PNG files in a folder, in the order they were written."""
    found = glob.glob(os.path.join(folder, "*.png"))
    return sorted(found, key=lambda p: (os.stat(p).st_mtime_ns, p))


def run_example(app, name, host, path, out):
    """Runs one example into out/ and returns what its page shows."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    config = app.config
    if host == "octave":
        call = OCTAVE_CALLS[name.split("_", 1)[0]].format(name=name, out=out)
        command = OCTAVE + ["--eval", "addpath ('%s', '%s'); %s" % (config.rw_mex_dir, os.path.dirname(path), call)]
        env = {}
    else:
        command = [PYTHON, path]
        env = {"PYTHONPATH": config.rw_python_dir}
    code, stdout, stderr = run(command, out, env)
    # The gallery's scripts report the files they wrote; the page shows the pictures.
    lines = [line for line in stdout.rstrip().split("\n") if not line.startswith("wrote " + out)]
    return {"code": code, "stdout": "\n".join(lines).strip("\n"), "stderr": stderr,
            "figures": [os.path.relpath(p, app.srcdir) for p in pictures(out)]}


def description(path):
    """The leading comment of an Octave function or the docstring of a Python script."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if path.endswith(".py"):
        match = re.match(r'\s*(?:#[^\n]*\n\s*)*"""(.*?)"""', text, re.S)
        return textwrap.dedent(match.group(1)).strip().split("\n") if match else []
    lines = []
    for line in text.split("\n")[1:]:
        if not line.strip().startswith("%"):
            break
        lines.append(line.strip()[1:])
    return textwrap.dedent("\n".join(lines)).strip().split("\n")


def generate(app):
    """Writes the generated pages into the source folder and runs the examples."""
    root, src = app.config.rw_root, app.srcdir
    app.env.rw_commands = commands(root)

    def write_if_changed(path, text):
        """The help texts' write (untouched where the text is the same), into a folder made first."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        help_parser(root).write_if_changed(path, text)

    folder = os.path.join(src, "commands")
    wanted = set()
    for name in app.env.rw_commands:
        page = os.path.join(folder, name + ".rst")
        wanted.add(page)
        write_if_changed(page, "%s\n%s\n\n.. rw-command:: %s\n" % (name, "=" * len(name), name))
    for stale in set(glob.glob(os.path.join(folder, "RW*.rst"))) - wanted:
        os.remove(stale)

    readme = os.path.join(root, "README.md")
    with open(readme, encoding="utf-8") as f:
        headings = [(k, line[3:].strip()) for k, line in enumerate(f.read().split("\n")) if line.startswith("## ")]
    starts = {title: (k, next((j for j, _ in headings if j > k), None)) for k, title in headings}
    # The home page includes the README's opening paragraph (between the title and the
    # first section).
    intro = "```{include} %s\n:start-line: 1\n:end-line: %d\n```\n" % (os.path.relpath(readme, src), headings[0][0])
    write_if_changed(os.path.join(src, "_intro.inc"), intro)
    for slug, title in README_PAGES:
        if title not in starts:
            logger.warning("README.md has no section '## %s'" % title)
            continue
        start, end = starts[title]
        text = "```{include} %s\n:start-line: %d\n" % (os.path.relpath(readme, os.path.join(src, "guide")), start)
        if end is not None:
            text += ":end-line: %d\n" % end
        write_if_changed(os.path.join(src, "guide", slug + ".md"), text + ":relative-images:\n```\n")

    # Whole Markdown files of the tree that are pages of the guide.
    for slug, relative in FILE_PAGES:
        path = os.path.join(root, relative)
        write_if_changed(os.path.join(src, "guide", slug + ".md"),
                         "```{include} %s\n:relative-images:\n```\n" % os.path.relpath(path, os.path.join(src, "guide")))

    # The README's gallery describes each picture of the gallery's scripts by its file name.
    with open(readme, encoding="utf-8") as f:
        app.env.rw_captions = {m.group(2): (m.group(1), m.group(3).strip()) for m in
                               re.finditer(r"!\[([^\]]*)\]\(docs/gallery/(\w+)\.png\) *([^|]*)", f.read())}

    found = examples(root)
    app.env.rw_examples = {}
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=app.config.rw_jobs) as pool:
        for name, hosts in found.items():
            for host, path in hosts.items():
                out = os.path.join(src, "gallery", "_out", name, host)
                jobs[(name, host)] = pool.submit(run_example, app, name, host, path, out)
    for (name, host), job in jobs.items():
        result = job.result()
        if result["code"] != 0:
            logger.warning("example %s (%s) failed:\n%s" % (name, host, result["stderr"][-3000:]))
        app.env.rw_examples.setdefault(name, {})[host] = dict(result, path=found[name][host])
    folder = os.path.join(src, "gallery")
    for name in found:
        write_if_changed(os.path.join(folder, name + ".rst"),
                         "%s\n%s\n\n.. rw-example:: %s\n" % (name, "=" * len(name), name))
    for stale in set(glob.glob(os.path.join(folder, "*.rst"))) - {os.path.join(folder, n + ".rst") for n in found} \
            - {os.path.join(folder, "index.rst")}:
        os.remove(stale)


def commands_known(env):
    return {name: True for name in env.rw_commands}


class CommandDirective(Directive):
    """The body of a command's page, from its help file."""
    required_arguments = 1

    def run(self):
        env = self.state.document.settings.env
        name = self.arguments[0]
        path, group = env.rw_commands[name]
        env.note_dependency(path)
        try:
            lines, example, code = help_parser(env.config.rw_root).help_parts(path)
        except SystemExit as failure:  # the parser's own report of a malformed help file
            logger.warning(str(failure), location=(env.docname, self.lineno))
            return []
        note = None
        if code is None:
            # An Octave-only command: its help names its Python counterpart, if any, whose
            # docstring's example then stands beside the Octave one.
            counterpart = re.search(r"\braywright\.(\w+)", "\n".join(lines))
            note = nodes.paragraph(classes=["rw-python-note"])
            if counterpart is None:
                note += nodes.Text("Octave only.")
            else:
                target = counterpart.group(1)
                ref = nodes.reference("", "", internal=True,
                                      refuri=env.app.builder.get_relative_uri(env.docname, "python") + "#raywright." + target)
                ref += nodes.literal("raywright." + target, "raywright." + target)
                note += nodes.Text("In Python: ")
                note += ref
                note += nodes.Text(", a function of the Python package.")
                code = docstring_example(importlib.import_module("raywright"), target)
        return rwhelp.render(lines, env, commands_known(env), name=name, python_example=code, python_note=note)


class CommandIndexDirective(Directive):
    """Tables of the commands by folder, each with the summary line of its help file."""

    def run(self):
        env = self.state.document.settings.env
        parser = help_parser(env.config.rw_root)
        by_group = {}
        for name, (path, group) in env.rw_commands.items():
            env.note_dependency(path)
            by_group.setdefault(group, []).append((name, rwhelp.summary(parser.comment_blocks(path)[0], name)))
        order = [g for g, _ in GROUPS if g in by_group] + sorted(set(by_group) - {g for g, _ in GROUPS})
        titles = dict(GROUPS)
        out = []
        for group in order:
            title = titles.get(group, group.capitalize())
            out.append(nodes.rubric(title, title))
            table = nodes.table(classes=["rw-command-index"])
            columns = nodes.tgroup(cols=2)
            table += columns
            columns += nodes.colspec(colwidth=1)
            columns += nodes.colspec(colwidth=3)
            body = nodes.tbody()
            columns += body
            for name, text in by_group[group]:
                row = nodes.row()
                command = nodes.entry()
                command += nodes.paragraph("", "", *rwhelp.linked_text(name, env, commands_known(env)))
                what = nodes.entry()
                what += nodes.paragraph(text, text)
                row += command
                row += what
                body += row
            out.append(table)
        return out


def docstring_example(module, attribute):
    """The lines of the Example section of a function's docstring, or None."""
    lines = (inspect.getdoc(getattr(module, attribute, None)) or "").split("\n")
    start = next((k for k, line in enumerate(lines) if line.strip().startswith("Example")), None)
    if start is None:
        return None
    end = start + 1
    while end < len(lines) and lines[end].strip():
        end += 1
    return lines[start + 1:end] or None


def figure(uri, alt):
    return nodes.image(uri="/" + uri.replace(os.sep, "/"), alt=alt, classes=["rw-figure"])


def markdown_line(text, env):
    """A paragraph of the README's inline Markdown: `code` spans (commands linked) and text."""
    para = nodes.paragraph(classes=["rw-caption"])
    for k, piece in enumerate(text.split("`")):
        if k % 2:
            para.extend(rwhelp.linked_text(piece, env, commands_known(env)) if piece in env.rw_commands
                        else [nodes.literal(piece, piece)])
        elif piece:
            para += nodes.Text(piece.replace("**", ""))
    return para


def output_block(text):
    block = nodes.literal_block(text, text, classes=["rw-output"])
    block["language"] = "none"
    return block


class ExampleDirective(Directive):
    """An example's page: what it does, then per host its figures, output and code."""
    required_arguments = 1

    def run(self):
        env = self.state.document.settings.env
        name = self.arguments[0]
        hosts = env.rw_examples[name]
        first = next(iter(hosts.values()))["path"]
        out = []
        for line in rwhelp.paragraphs(description(first)):
            out.append(rwhelp.prose(line, env, commands_known(env)))
        columns = []
        for host in ("octave", "python"):
            if host not in hosts:
                continue
            result = hosts[host]
            env.note_dependency(result["path"])
            content = []
            for k, path in enumerate(result["figures"]):
                alt, caption = env.rw_captions.get(os.path.splitext(os.path.basename(path))[0],
                                                   ("%s: figure %d of %s" % (host, k + 1, name), ""))
                content.append(figure(path, alt))
                if caption:
                    content.append(markdown_line(caption, env))
            if result["stdout"]:
                content.append(output_block(result["stdout"]))
            with open(result["path"], encoding="utf-8") as f:
                code = f.read()
            relative = os.path.relpath(result["path"], env.config.rw_root)
            content.append(nodes.paragraph(relative, "", nodes.literal(relative, relative), classes=["rw-source-name"]))
            block = nodes.literal_block(code, code)
            block["language"] = "octave" if host == "octave" else "python"
            content.append(block)
            columns.append(("Octave" if host == "octave" else "Python", content))
        out.append(rwhelp.host_columns(columns))
        return out


class GalleryIndexDirective(Directive):
    """A card per example: its first figure (or its output) and its name."""

    def run(self):
        env = self.state.document.settings.env
        grid = nodes.container(classes=["rw-gallery"])
        for name, hosts in env.rw_examples.items():
            card = nodes.container(classes=["rw-card"])
            uri = env.app.builder.get_relative_uri(env.docname, "gallery/" + name)
            figures = [f for host in ("octave", "python") if host in hosts for f in hosts[host]["figures"]]
            if figures:
                link = nodes.reference("", "", internal=True, refuri=uri)
                link += figure(figures[0], "first figure of " + name)
                card += link
            else:
                text = next(h["stdout"] for h in hosts.values())
                card += output_block(text)
            title = nodes.paragraph(classes=["rw-card-title"])
            ref = nodes.reference("", "", internal=True, refuri=uri)
            ref += nodes.Text(name)
            title += ref
            title += nodes.Text(" (" + " and ".join(h.capitalize() for h in ("octave", "python") if h in hosts) + ")")
            card += title
            grid += card
        return [grid]


# ---- rw-run: the tutorials' code, run when the page is read ----

RUN_BLOCK = re.compile(r"^( *)\.\. rw-run:: *(octave|python) *\n((?:\1 +:[^\n]*\n)*)((?:\1 +[^\n]*\n|[ \t]*\n)*)", re.M)


def run_blocks(source):
    """[(language, code)] of the rw-run directives in a page's source, in order."""
    found = []
    for match in RUN_BLOCK.finditer(source):
        body = textwrap.dedent(match.group(4)).strip("\n")
        found.append((match.group(2), body))
    return found


def octave_script(blocks, out, config):
    prelude = ["addpath ('%s', '%s');" % (config.rw_mex_dir, os.path.join(config.rw_root, "examples")),
               "warning ('off', 'Octave:gnuplot-graphics'); graphics_toolkit gnuplot;",
               "set (0, 'defaultfigurevisible', 'off', 'defaultlinelinewidth', 1.5, 'defaultaxesfontsize', 10);"]
    parts = list(prelude)
    for k, code in enumerate(blocks):
        parts.append(code)
        parts.append("for rw_f__ = sort (get (0, 'children'))'; print (rw_f__, '-dpng', '-r72', "
                     "sprintf ('%s/%d_%%d.png', rw_f__)); end; close all; printf ('\\n%s\\n'); fflush (stdout);"
                     % (out, k, BLOCK_END))
    return "\n".join(parts) + "\n"


def python_script(blocks, out):
    parts = ["import matplotlib", "matplotlib.use('Agg')", "",
             "def _rw_block_end(k):",
             "    import sys, matplotlib.pyplot as plt",
             "    for j, num in enumerate(plt.get_fignums()):",
             "        plt.figure(num).savefig('%s/%%d_%%d.png' %% (k, j), dpi=100, bbox_inches='tight')" % out,
             "    plt.close('all')",
             "    sys.stdout.write('\\n%s\\n')" % BLOCK_END,
             "    sys.stdout.flush()", ""]
    for k, code in enumerate(blocks):
        parts.append(code)
        parts.append('if __name__ == "__main__":\n    _rw_block_end(%d)\n' % k)
    return "\n".join(parts)


def run_page(app, docname, source):
    """Runs a page's rw-run blocks, one session per language; keeps their outputs."""
    blocks = run_blocks(source)
    results = {}
    for language in ("octave", "python"):
        code = [c for lang, c in blocks if lang == language]
        if not code:
            continue
        out = os.path.join(app.srcdir, "_run", docname, language)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        if language == "octave":
            script = os.path.join(out, "page_script.m")
            with open(script, "w", encoding="utf-8") as f:
                f.write(octave_script(code, out, app.config))
            status, stdout, stderr = run(OCTAVE + [script], out, {})
        else:
            script = os.path.join(out, "page_script.py")
            with open(script, "w", encoding="utf-8") as f:
                f.write(python_script(code, out))
            status, stdout, stderr = run([PYTHON, script], out, {"PYTHONPATH": app.config.rw_python_dir})
        pieces = stdout.split("\n" + BLOCK_END + "\n")
        if status != 0 or len(pieces) != len(code) + 1:
            logger.warning("%s: the %s code failed (block %d of %d):\n%s"
                           % (docname, language, len(pieces), len(code), (stdout[-1500:] + stderr[-3000:])),
                           location=docname)
        outputs = []
        for k in range(len(code)):
            figures = sorted(glob.glob(os.path.join(out, "%d_*.png" % k)),
                             key=lambda p: int(re.search(r"_(\d+)\.png$", p).group(1)))
            outputs.append({"code": code[k], "stdout": pieces[k].strip("\n") if k < len(pieces) else "",
                            "figures": [os.path.relpath(p, app.srcdir) for p in figures]})
        results[language] = outputs
    return results


def read_source(app, docname, source):
    if ".. rw-run::" in source[0]:
        app.env.temp_data["rw_run"] = run_page(app, docname, source[0])
        app.env.temp_data["rw_run_next"] = {"octave": 0, "python": 0}


class RunDirective(Directive):
    """Code that is run when the site is built, shown with its output and figures."""
    required_arguments = 1
    has_content = True
    option_spec = {"hide-output": directives.flag}

    def run(self):
        env = self.state.document.settings.env
        language = self.arguments[0]
        counter = env.temp_data["rw_run_next"]
        k = counter[language]
        counter[language] += 1
        result = env.temp_data["rw_run"][language][k]
        code = "\n".join(self.content)
        if code.strip("\n") != result["code"]:
            logger.warning("%s: rw-run block %d (%s) is not the code that ran" % (env.docname, k + 1, language),
                           location=(env.docname, self.lineno))
        block = nodes.literal_block(code, code, classes=["rw-run"])
        block["language"] = language
        out = [block]
        if result["stdout"] and "hide-output" not in self.options:
            out.append(output_block(result["stdout"]))
        out.extend(figure(f, "figure drawn by the %s code above" % language) for f in result["figures"])
        return out


class PythonDocDirective(Directive):
    """A function of the Python package, from its docstring, laid out as the help files are."""
    required_arguments = 1

    def run(self):
        env = self.state.document.settings.env
        module_name, _, attribute = self.arguments[0].rpartition(".")
        target = getattr(importlib.import_module(module_name), attribute)
        doc = inspect.getdoc(target) or ""
        try:
            signature = attribute + str(inspect.signature(target))
        except (TypeError, ValueError):
            signature = attribute
        section = nodes.section(ids=[self.arguments[0]], names=[self.arguments[0]])
        title = nodes.title()
        title += nodes.literal(self.arguments[0], self.arguments[0])
        section += title
        section += rwhelp.literal([signature], "python")
        section.extend(rwhelp.render(doc.split("\n"), env, commands_known(env), name=attribute, docstring=True))
        self.state.document.note_explicit_target(section)
        return [section]


def link_command_names(app, doctree):
    """Inline code that is a command's name (``RWLens``, the README's `RWLens`) links to
    the command's page."""
    from sphinx import addnodes
    known = getattr(app.env, "rw_commands", {})
    for literal in list(doctree.traverse(nodes.literal)):
        name = literal.astext()
        if name not in known or isinstance(literal.parent, (nodes.reference, addnodes.pending_xref)) \
                or app.env.docname == "commands/" + name:
            continue
        ref = addnodes.pending_xref("", refdomain="std", reftype="doc", reftarget="/commands/" + name,
                                    refexplicit=True, refwarn=True, refdoc=app.env.docname)
        literal.replace_self(ref)
        ref += literal


def setup(app):
    app.add_config_value("rw_root", "", "env")
    app.add_config_value("rw_mex_dir", "", "env")
    app.add_config_value("rw_python_dir", "", "env")
    app.add_config_value("rw_jobs", 4, "env")
    app.connect("builder-inited", generate)
    app.connect("source-read", read_source)
    app.connect("doctree-read", link_command_names)
    app.add_directive("rw-command", CommandDirective)
    app.add_directive("rw-command-index", CommandIndexDirective)
    app.add_directive("rw-example", ExampleDirective)
    app.add_directive("rw-gallery-index", GalleryIndexDirective)
    app.add_directive("rw-run", RunDirective)
    app.add_directive("rw-pydoc", PythonDocDirective)
    return {"parallel_read_safe": False, "parallel_write_safe": True, "env_version": 2}
