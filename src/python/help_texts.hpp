// The help texts of the commands, generated at build time from the help files RWName.m
// that Octave's `help` reads (make_help_texts.py), so both hosts show the same text.
#pragma once

namespace rw::python {

// The help text of a command, without comment markers; null when it has no help file.
const char* helpText(const char* name);

}  // namespace rw::python
