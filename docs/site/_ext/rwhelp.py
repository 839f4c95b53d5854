"""Plain help texts (Octave's help files, Python docstrings) as docutils nodes.

A help text is laid out for a terminal: a summary line, paragraphs separated by blank
lines, the usage lines, a table of arguments (a name, two spaces, its description),
an "Example" section and "See also". Prose paragraphs become paragraphs whose command
names link to the commands' pages; anything laid out by indentation (formulas, tables,
lists) stays as written, in a literal block.
"""
import re
import textwrap

from docutils import nodes
from sphinx import addnodes

COMMAND_NAME = re.compile(r"\bRW[A-Z][A-Za-z0-9]*\b")
# An argument row: a name or names that share the row ("L0, l0"; quoted names may be
# followed by a single space), then text.
ARGUMENT = re.compile(r"^('[^']*'|\S+(?:, \S+)*)(?: {2,}|(?<=') )(\S.*)$")


def paragraphs(lines):
    """The blocks of non-blank lines, each dedented by the indentation of the whole text."""
    text = textwrap.dedent("\n".join(line.rstrip() for line in lines))
    blocks, block = [], []
    for line in text.split("\n"):
        if line.strip():
            block.append(line)
        elif block:
            blocks.append(block)
            block = []
    if block:
        blocks.append(block)
    return blocks


def indent(line):
    return len(line) - len(line.lstrip())


def linked_text(text, env, known):
    """Text nodes with every known command name turned into a link to its page."""
    out, at = [], 0
    for match in COMMAND_NAME.finditer(text):
        name = match.group(0)
        if name not in known or name == known.get("__self__"):
            continue
        if match.start() > at:
            out.append(nodes.Text(text[at:match.start()]))
        ref = addnodes.pending_xref("", refdomain="std", reftype="doc", reftarget="/commands/" + name,
                                    refexplicit=True, refwarn=True, refdoc=env.docname)
        ref += nodes.literal(name, name)
        out.append(ref)
        at = match.end()
    if at < len(text):
        out.append(nodes.Text(text[at:]))
    return out


def argument_rows(block):
    """[(name, description)] when the block is a table of arguments, else None; the rows
    end at the first line at the left margin that is not a new row (prose follows)."""
    rows, rest = [], []
    column = None
    for k, line in enumerate(block):
        match = ARGUMENT.match(line) if indent(line) == 0 else None
        if match and (column is None or len(line) - len(match.group(2)) >= 2):
            rows.append([match.group(1), match.group(2)])
            column = len(line) - len(match.group(2))
        elif rows and indent(line) > 0:
            rows[-1][1] += " " + line.strip()
        elif rows:
            rest = block[k:]
            break
        else:
            return None, block
    if not rows or ARGUMENT.match(block[0]) is None or "  " not in block[0] and not block[0].startswith("'"):
        return None, block
    return rows, rest


def literal(lines, language="none"):
    text = "\n".join(lines)
    block = nodes.literal_block(text, text)
    block["language"] = language
    return block


def prose(block, env, known):
    if all(indent(line) == 0 for line in block):
        para = nodes.paragraph()
        para.extend(linked_text(" ".join(line.strip() for line in block), env, known))
        return para
    return literal(block)


def arguments_table(rows, env, known):
    table = nodes.definition_list(classes=["rw-arguments"])
    for name, text in rows:
        item = nodes.definition_list_item()
        term = nodes.term()
        term += nodes.literal(name, name)
        definition = nodes.definition()
        para = nodes.paragraph()
        para.extend(linked_text(text, env, known))
        definition += para
        item += term
        item += definition
        table += item
    return table


def summary(lines, name):
    """The first paragraph of a help text, less the command's name."""
    first = []
    for line in lines:
        if not line.strip():
            break
        first.append(line.strip())
    text = " ".join(first)
    return text[len(name):].strip() if text.startswith(name + " ") else text


def host_columns(columns):
    """Side by side: [(host, [nodes])] as a grid of columns (one above the other on narrow screens)."""
    grid = nodes.container(classes=["rw-hosts"])
    for host, content in columns:
        column = nodes.container(classes=["rw-host", "rw-host-" + host.lower()])
        column += nodes.paragraph(host, host, classes=["rw-host-name"])
        column.extend(content)
        grid += column
    return grid


def render(lines, env, known, name=None, python_example=None, python_note=None, docstring=False):
    """The nodes of a help text. lines: the text without comment markers, its first
    paragraph the summary ("RWName  What it does.");
    python_example: the Python example's lines, shown beside the Octave one;
    python_note: nodes shown below an example that has no Python twin."""
    known = dict(known)
    known["__self__"] = name
    summary_lines = 1   # the first paragraph: a summary may wrap
    while summary_lines < len(lines) and lines[summary_lines].strip():
        summary_lines += 1
    first = summary(lines, name or "")
    out = [nodes.paragraph(first, first, classes=["rw-summary"])]
    blocks = paragraphs(lines[summary_lines:])
    usage_done = False
    for block in blocks:
        head = block[0].strip()
        if head.startswith("Example"):
            caption = head[len("Example"):].strip().rstrip(":").strip()
            if caption.startswith("(") and caption.endswith(")"):
                caption = caption[1:-1]
            section = [nodes.rubric("Example", "Example")]
            if caption:
                para = nodes.paragraph()
                para.extend(linked_text(caption[0].upper() + caption[1:], env, known))
                section.append(para)
            code = textwrap.dedent("\n".join(block[1:])).split("\n")
            if python_example is not None and not docstring:
                section.append(host_columns([("Octave", [literal(code, "octave")]),
                                             ("Python", [literal(textwrap.dedent("\n".join(python_example)).split("\n"), "python")])]))
            else:
                section.append(literal(code, "python" if docstring else "octave"))
            if python_note:
                section.append(python_note)
            out.extend(section)
            continue
        if head.startswith("See also"):
            para = nodes.paragraph(classes=["rw-see-also"])
            para += nodes.strong("See also", "See also")
            para.extend(linked_text(" " + " ".join(line.strip() for line in block)[len("See also"):].strip(" ."),
                                    env, known))
            out.append(para)
            continue
        if not usage_done and name and all(name + "(" in line or name + " (" in line or "(...)" in line
                                           or line.strip().startswith("[...]") for line in block):
            out.append(literal(block))
            usage_done = True
            continue
        rows, rest = argument_rows(block)
        if rows:
            out.append(arguments_table(rows, env, known))
            if rest:
                out.append(prose(rest, env, known))
            continue
        if all(line.startswith("- ") or (indent(line) >= 2 and not line.startswith("- ")) for line in block) \
                and block[0].startswith("- "):
            items, current = nodes.bullet_list(), []
            for line in block + ["- "]:
                if line.startswith("- ") and current:
                    item = nodes.list_item()
                    item += prose([" ".join(current)], env, known)
                    items += item
                    current = []
                if line.strip() != "-":
                    current.append(line[2:].strip() if line.startswith("- ") else line.strip())
            out.append(items)
            continue
        out.append(prose(block, env, known))
    return out
