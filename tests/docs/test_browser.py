"""The built site in a real browser (headless Chromium): every page loads with every
image and style sheet, no console error and no link to a missing page or anchor; the
home page, a command page, a gallery page and a search leave screenshots to look at.

RW_DOCS_DIR is the built site, RW_DOCS_SHOTS the folder for the screenshots."""
import glob
import os
import urllib.parse

import pytest

from browser import Browser

SITE = os.path.abspath(os.environ.get("RW_DOCS_DIR", "build/docs"))
SHOTS = os.environ.get("RW_DOCS_SHOTS", os.path.join(os.path.dirname(SITE), "docs-screenshots"))

PAGE_FACTS = """(() => ({
  images: [...document.images].map(i => [i.getAttribute('src'), i.complete && i.naturalWidth > 0]),
  sheets: [...document.querySelectorAll('link[rel=stylesheet]')].map(l => [l.getAttribute('href'), l.sheet !== null]),
  links: [...document.querySelectorAll('a[href]')].map(a => a.href),
  ids: [...document.querySelectorAll('[id]')].map(e => e.id),
  text: document.body.innerText.length,
}))()"""


def url(relative):
    return "file://" + urllib.parse.quote(os.path.join(SITE, relative))


def pages():
    return sorted(os.path.relpath(p, SITE) for p in glob.glob(os.path.join(SITE, "**", "*.html"), recursive=True))


@pytest.fixture(scope="module")
def browser():
    if not os.path.exists(os.path.join(SITE, "index.html")):
        pytest.fail("no site at %s: build it first (make docs)" % SITE)
    with Browser() as b:
        yield b


def test_every_page_loads_whole_with_no_console_error_and_no_broken_link(browser):
    facts, problems = {}, []
    for page in pages():
        loaded = browser.open(url(page))
        facts[page] = browser.evaluate(PAGE_FACTS)
        problems += ["%s: %s" % (page, e) for e in loaded.errors]
        problems += ["%s: image %s did not load" % (page, src) for src, ok in facts[page]["images"] if not ok]
        problems += ["%s: style sheet %s did not load" % (page, href) for href, ok in facts[page]["sheets"] if not ok]
        if facts[page]["text"] < 50:
            problems.append("%s: an empty page" % page)
    ids = {page: set(f["ids"]) for page, f in facts.items()}
    links = 0
    for page, f in facts.items():
        for link in f["links"]:
            if not link.startswith("file://"):
                continue  # the theme's credits on the web; the site itself is offline
            links += 1
            parsed = urllib.parse.urlparse(link)
            path = urllib.parse.unquote(parsed.path)
            if not path.startswith(SITE + os.sep):
                problems.append("%s: a link out of the site: %s" % (page, link))
                continue
            target = os.path.relpath(path, SITE)
            if not os.path.exists(path):
                problems.append("%s: a link to a missing file: %s" % (page, target))
            elif parsed.fragment and target in ids and urllib.parse.unquote(parsed.fragment) not in ids[target]:
                problems.append("%s: a link to a missing anchor: %s#%s" % (page, target, parsed.fragment))
    assert not problems, "\n".join(problems)
    assert len(facts) > 60 and links > 1000, (len(facts), links)


@pytest.mark.parametrize("page, shot", [
    ("index.html", "home"),
    ("commands/RWLens.html", "command_RWLens"),
    ("gallery/gallery_diffraction.html", "gallery_diffraction"),
    ("tutorials/turbulence.html", "tutorial_turbulence"),
])
def test_named_pages_are_whole_and_leave_a_screenshot(browser, page, shot):
    loaded = browser.open(url(page))
    facts = browser.evaluate(PAGE_FACTS)
    assert not loaded.errors
    assert all(ok for _, ok in facts["images"])
    if page.startswith("gallery/"):
        assert len(facts["images"]) >= 3   # the script's three figures
    os.makedirs(SHOTS, exist_ok=True)
    browser.screenshot(os.path.join(SHOTS, shot + ".png"))


@pytest.mark.parametrize("query, expected", [
    ("RWLens", "commands/RWLens.html"),
    ("Talbot", "tutorials/everyday_tasks.html"),
    ("Strehl ratio", "commands/RWStrehl.html"),
    ("Fried parameter", "commands/RWTurbulence.html"),
])
def test_the_offline_search_finds_the_pages(browser, query, expected):
    loaded = browser.open(url("search.html") + "?q=" + urllib.parse.quote(query))
    # The search shows its results one by one, then its summary says how many it found.
    assert browser.wait_for("(document.querySelector('#search-results .search-summary') || {innerText: ''})"
                            ".innerText.includes('matching')"), "the search did not finish: " + query
    found = browser.evaluate("[...document.querySelectorAll('ul.search li > a')].map(a => a.href)")
    assert found, "no results for " + query
    assert any(urllib.parse.unquote(h).split("?")[0].split("#")[0].endswith("/" + expected) for h in found), found
    assert not loaded.errors
    if query == "RWLens":
        os.makedirs(SHOTS, exist_ok=True)
        browser.screenshot(os.path.join(SHOTS, "search_RWLens.png"))
