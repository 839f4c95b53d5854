"""Builds the extension raywright._raywright from the toolbox's sources in ../src: the
host-free core, every gateway source compiled for the Python host, and the binding. The
same sets of files as the CMake build (src/python/CMakeLists.txt); FFTW3 from the system."""
import glob
import os
import sys

import numpy
from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
os.chdir(HERE)  # setuptools wants source paths relative to the setup script
SRC = os.path.join("..", "src")
BINDING = os.path.join(SRC, "python")


def sources(pattern):
    return sorted(glob.glob(os.path.join(SRC, pattern)))


gateways = sources("gateways/*/RW*.cpp") + sources("gateways/registry.cpp") + sources("gateways/system/[a-z]*.cpp")
core = [os.path.join(SRC, "core", "command_table.cpp")] + sources("core/numerics/*.cpp") + \
       sources("core/commands/*/*.cpp")
help_files = sources("gateways/*/RW*.m")


class BuildWithHelpTexts(build_ext):
    """Generates help_texts.cpp from the help files before compiling."""

    def run(self):
        sys.path.insert(0, BINDING)
        import make_help_texts

        generated = os.path.join(self.build_temp, "generated", "help_texts.cpp")
        os.makedirs(os.path.dirname(generated), exist_ok=True)
        make_help_texts.write_if_changed(generated, make_help_texts.cpp_source(help_files))
        for ext in self.extensions:
            ext.sources.append(generated)
        super().run()


extension = Pybind11Extension(
    "raywright._raywright",
    [os.path.join(BINDING, "module.cpp"), os.path.join(BINDING, "python_call.cpp")] + gateways + core,
    include_dirs=[os.path.join(SRC, "core"), os.path.join(SRC, "core", "numerics"), os.path.join(SRC, "gateways"),
                  os.path.join(SRC, "gateways", "system"), BINDING, numpy.get_include()] + sorted(glob.glob(os.path.join(SRC, "core", "commands", "*"))),
    define_macros=[("RW_HOST_PYTHON", "1")],
    libraries=["fftw3"],
    extra_compile_args=["-O3"],
    cxx_std=17,
)

ParallelCompile("RAYWRIGHT_BUILD_JOBS", default=0).install()
setup(ext_modules=[extension], cmdclass={"build_ext": BuildWithHelpTexts})
