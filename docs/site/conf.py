# Sphinx configuration of Raywright's site. docs/build_docs.py copies this folder into the
# build tree, where the extension writes the generated pages beside it, and sets RW_ROOT
# (the source tree), RW_MEX_DIR (the plug-ins) and RW_PYTHON_DIR (the Python package).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "_ext"))
sys.path.insert(0, os.environ["RW_PYTHON_DIR"])

project = "Raywright"
copyright = "the Raywright authors"
release = "1.0.0"

extensions = ["myst_parser", "sphinx_copybutton", "rwdocs"]
rw_root = os.environ["RW_ROOT"]
rw_mex_dir = os.environ["RW_MEX_DIR"]
rw_python_dir = os.environ["RW_PYTHON_DIR"]
rw_jobs = int(os.environ.get("RW_DOCS_JOBS", "4"))

source_suffix = {".rst": "restructuredtext", ".md": "markdown"}
exclude_patterns = ["_run", "gallery/_out"]
# The README's sections start at its second level of headings.
suppress_warnings = ["myst.header"]
highlight_language = "octave"
myst_heading_anchors = 3

html_theme = "sphinx_rtd_theme"
html_title = "Raywright"
html_static_path = ["_static"]
html_css_files = ["raywright.css"]
html_show_sourcelink = False
html_copy_source = False
# The help texts quote messages and code exactly: straight quotes stay straight.
smartquotes = False
