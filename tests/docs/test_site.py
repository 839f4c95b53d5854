"""The built site holds what it must: a page for every command with the text of its help
file, a page for every example with what it drew and printed, the README's sections,
tutorials whose code ran and got the right answers, and a search index of it all.

The expected texts are read from the help files, the examples and the README here, with
plain code of this file's own. RW_DOCS_DIR is the built site; PYTHONPATH holds the
package."""
import glob
import html.parser
import math
import os
import re

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.path.abspath(os.environ.get("RW_DOCS_DIR", os.path.join(ROOT, "build", "docs")))


class PageText(html.parser.HTMLParser):
    """The text of a page, its <pre> blocks (outputs: those of the code's output, in the
    blocks of class rw-output), its images and links."""

    def __init__(self):
        super().__init__()
        self.text, self.pre, self.outputs, self.images, self.links = [], [], [], [], []
        self.terms = []                                   # the <dt> of definition lists
        self._pre_depth, self._skip, self._divs, self._output_div, self._dt = 0, 0, 0, None, False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "div":
            self._divs += 1
            if self._output_div is None and "rw-output" in (attrs.get("class") or "").split():
                self._output_div = self._divs
        if tag == "pre":
            self._pre_depth += 1
            self.pre.append("")
            if self._output_div is not None:
                self.outputs.append(len(self.pre) - 1)
        if tag in ("script", "style"):
            self._skip += 1
        if tag == "dt":
            self._dt = True
            self.terms.append("")
        if tag == "img":
            self.images.append(attrs.get("src", ""))
        if tag == "a" and "href" in attrs:
            self.links.append(attrs["href"])

    def handle_endtag(self, tag):
        if tag == "div":
            if self._output_div == self._divs:
                self._output_div = None
            self._divs -= 1
        if tag == "pre":
            self._pre_depth -= 1
        if tag in ("script", "style"):
            self._skip -= 1
        if tag == "dt":
            self._dt = False

    def handle_data(self, data):
        if self._skip:
            return
        self.text.append(data)
        if self._dt:
            self.terms[-1] += data
        if self._pre_depth:
            self.pre[-1] += data


def page(relative):
    path = os.path.join(SITE, relative)
    assert os.path.exists(path), "no page " + relative
    parser = PageText()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    parser.words = " ".join("".join(parser.text).split())
    parser.outputs = [parser.pre[k] for k in parser.outputs]
    return parser


def words(text):
    return " ".join(text.split())


def help_files():
    found = {}
    for path in glob.glob(os.path.join(ROOT, "src", "mex", "**", "RW*.m"), recursive=True) + \
            glob.glob(os.path.join(ROOT, "src", "gateways", "*", "RW*.m")):
        found[os.path.basename(path)[:-2]] = path
    return dict(sorted(found.items()))


def read_help(path):
    """The summary, usage line, argument names, Octave example and Python example of a
    help file, read line by line."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    comment = [line[1:] if line.startswith("%") else None for line in lines]
    head = []
    for text in comment:
        if text is None:
            break
        head.append(text[1:] if text.startswith(" ") else text)
    name, summary = head[0].split(None, 1)
    usage = head[2].strip()
    # A row of an argument table: a name, or names that share it ("x0, y0"), then text.
    arguments = [m.group(1) for m in (re.match(r"^  (\w+(?:, (?:\w+|\.\.\.))*) {2,}\S", line) for line in head) if m]
    example = []
    starts = [k for k, line in enumerate(head) if line.strip().startswith("Example")]
    if starts:
        for line in head[starts[0] + 1:]:
            if not line.strip():
                break
            example.append(line)
    python = []
    if "% Python example" in lines:
        for line in lines[lines.index("% Python example") + 1:]:
            if not line.startswith("%"):
                break
            python.append(line[2:])
    return summary.strip(), usage, arguments, dedent(example), dedent(python)


def dedent(lines):
    margin = min((len(line) - len(line.lstrip()) for line in lines if line.strip()), default=0)
    return "\n".join(line[margin:] for line in lines).strip("\n")


@pytest.mark.parametrize("name", list(help_files()))
def test_every_command_has_a_page_with_its_help_text_and_both_examples(name):
    summary, usage, arguments, example, python = read_help(help_files()[name])
    shown = page("commands/%s.html" % name)
    assert words(summary) in shown.words
    assert any(usage in pre for pre in shown.pre), usage
    terms = [words(term) for term in shown.terms]
    for argument in arguments:
        assert argument in terms, "the argument %s is not a row of the table" % argument
    assert example and any(example in pre for pre in shown.pre), "the Octave example is missing"
    if python:
        assert any(python in pre for pre in shown.pre), "the Python example is missing"
        assert "Octave" in shown.words and "Python" in shown.words


def test_every_command_of_both_hosts_is_listed_and_no_page_is_left_over():
    import raywright

    package = {n for n in raywright.__all__ if n.startswith("RW")}
    files = set(help_files())
    pages = {os.path.basename(p)[:-5] for p in glob.glob(os.path.join(SITE, "commands", "RW*.html"))}
    assert package - pages == set(), "commands of the Python package without a page"
    assert pages == files
    index = page("commands/index.html")
    assert {os.path.basename(link).split("#")[0][:-5] for link in index.links if "RW" in link} >= files


def readme_sections():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    return {m.group(1): m.group(2) for m in re.finditer(r"^## ([^\n]+)\n(.*?)(?=^## |\Z)", text, re.S | re.M)}


@pytest.mark.parametrize("title, slug", [
    ("A short tour", "tour"), ("Conventions", "conventions"),
    ("Conventions compared with other tools", "conventions_other_tools"),
    ("Studies on many cores and machines", "studies"), ("Python", "python"),
    ("Light through turbulence", "turbulence"),
])
def test_the_readme_sections_are_pages(title, slug):
    section = re.sub(r"```.*?```", "", readme_sections()[title], flags=re.S)   # code, shown apart
    shown = page("guide/%s.html" % slug)
    # Every paragraph and list item of prose arrives, its Markdown markup rendered: the
    # first and last words of each.
    checked = 0
    for paragraph in re.split(r"\n\s*\n|\n(?=- )", section):
        paragraph = paragraph.strip()
        if not paragraph or paragraph.startswith(("|", "!", "#", "1.", "2.", "3.", "4.")) or "](" in paragraph:
            continue
        plain = words(re.sub(r"\*\*|`", "", paragraph[2:] if paragraph.startswith("- ") else paragraph))
        assert plain[:40] in shown.words and plain[-30:] in shown.words, plain[:60]
        checked += 1
    assert checked >= 3


def example_scripts():
    found = {}
    for kind in ("gallery", "task", "study"):
        for path in glob.glob(os.path.join(ROOT, "examples", kind + "_*.m")):
            if not path.endswith("study_options.m"):
                found.setdefault(os.path.basename(path)[:-2], []).append("Octave")
    for path in glob.glob(os.path.join(ROOT, "python", "examples", "*.py")):
        found.setdefault(os.path.basename(path)[:-3], []).append("Python")
    return found


def saved_figures(name):
    """How many pictures an Octave gallery script saves, by its calls of rw_save_figure."""
    with open(os.path.join(ROOT, "examples", name + ".m"), encoding="utf-8") as f:
        return len(re.findall(r"^\s*rw_save_figure\s*\(", f.read(), re.M))


@pytest.mark.parametrize("name", sorted(example_scripts()))
def test_every_example_has_a_page_with_what_it_drew_and_printed(name):
    hosts = example_scripts()[name]
    shown = page("gallery/%s.html" % name)
    for host in hosts:
        assert host in shown.words
    for image in shown.images:
        path = os.path.normpath(os.path.join(SITE, "gallery", image))
        with open(path, "rb") as f:
            assert f.read(8) == b"\x89PNG\r\n\x1a\n", image
    if name.startswith("gallery_"):
        assert len(shown.images) == saved_figures(name)
    expected = {"task_psf_mtf": "Strehl ratio 0.030", "task_talbot": "RWForvard ok, RWFresnel not ok",
                "task_resonator_mode": "losses per round trip", "sweep_threads": "N_F = 8",
                "study_broadband": "wavelengths", "study_scintillation": "scintillation index"}
    if name in expected:
        quiet = name in ("study_broadband", "study_scintillation")      # the Octave studies draw, quietly
        printing = ["Python"] if quiet else hosts
        assert sum(expected[name] in out for out in shown.outputs) == len(printing)
    assert "gallery" in page("gallery/index.html").words and any(name + ".html" in link for link in page("gallery/index.html").links)


def number_after(label, text):
    match = re.search(re.escape(label) + r"\s*=?\s*([-+0-9.e]+)", text)
    assert match, label + " not printed"
    return float(match.group(1))


def test_the_tutorials_ran_and_got_the_right_answers():
    tasks = page("tutorials/everyday_tasks.html").words
    assert tasks.count("strehl = 0.030") == 2                        # both hosts, the same lens
    assert number_after("talbot_error", tasks) < 1e-12               # the grating reappears exactly
    assert "forvard_ok: True fresnel_ok: False" in tasks
    assert len(page("tutorials/everyday_tasks.html").images) >= 3    # MTF in both hosts, the carpet
    modes = " ".join(page("tutorials/resonator_modes.html").outputs)
    found = re.findall(r"4-sigma diameter ([0-9.]+) mm, 2 w0 = ([0-9.]+) mm, M\^2 = ([0-9.]+)", modes)
    assert len(found) == 2                                           # both hosts
    for host in found:
        d, w, m2 = map(float, host)
        assert abs(d - w) < 0.01 * w and abs(m2 - 1) < 0.01          # the Gaussian mode of the mirrors
    dask = page("tutorials/dask_study.html").words
    assert "16 tasks; the same bits as the serial run: True" in dask


def test_the_search_index_holds_every_command():
    with open(os.path.join(SITE, "searchindex.js"), encoding="utf-8") as f:
        index = f.read()
    for name in help_files():
        assert '"commands/%s"' % name in index


def test_the_turbulence_tutorial_agrees_with_theory():
    shown = page("tutorials/turbulence.html")
    octave, python = shown.outputs[0::2], shown.outputs[1::2]      # the two columns, block by block
    assert len(octave) == len(python) == 3 and len(shown.images) >= 5

    # One screen: the same seed gives the same screen, bit for bit, in both hosts.
    sample = [re.search(r"seed 7, phase at sample \(10, 20\): (\S+) rad", out[0]) for out in (octave, python)]
    assert all(sample) and sample[0].group(1) == sample[1].group(1)
    # 200 screens of r0 = 8 samples: Kolmogorov's D(r) = 6.88 (r/r0)^(5/3).
    for out in (octave, python):
        lags = [int(v) for v in re.search(r"lags ([0-9 ]+) samples", out[0]).group(1).split()]
        D = [float(v) for v in re.search(r"D\(r\) = ([-+0-9.e ]+) rad\^2", out[0]).group(1).split()]
        assert lags == [1, 2, 4, 8, 16, 32] and len(D) == len(lags)
        for r, value in zip(lags, D):
            assert abs(value / (6.88 * (r / 8) ** (5 / 3)) - 1) < 0.05, (r, value)

    # The path: 2 km of Cn2 = 1e-15 at 1 um in 10 slabs.
    k, L, cn2 = 2 * math.pi / 1e-6, 2000.0, 1e-15
    for out in (octave, python):
        assert "32 steps" in out[1]                                # 11 propagations, 11 edges, 10 screens
        assert abs(number_after("r0 =", out[1]) - (0.423 * k ** 2 * cn2 * L) ** (-3 / 5)) < 1e-4
        # 2.25 k^(7/6) int_0^L Cn2 (L - z)^(5/6) dz, the 1.23 of the books being 2.25 * 6/11
        assert abs(number_after("rytov =", out[1]) - 2.25 * 6 / 11 * cn2 * k ** (7 / 6) * L ** (11 / 6)) < 1e-4
        slab = number_after("RWTurbulence", out[1])                # the first screen carries 200 m
        assert abs(slab / (0.423 * k ** 2 * cn2 * L / 10) ** (-3 / 5) - 1) < 1e-5

    # A plane wave in weak turbulence: scintillation index = Rytov variance, the same in both hosts.
    found = [re.findall(r"sigma_R\^2 ([0-9.]+): scintillation index ([0-9.]+) \+- ([0-9.]+)", out[2])
             for out in (octave, python)]
    assert found[0] == found[1] and len(found[0]) == 3
    for rytov, index, spread in ((float(v) for v in row) for row in found[0]):
        assert abs(index / rytov - 1) < 0.05 and spread < 0.03 * rytov, (rytov, index, spread)
