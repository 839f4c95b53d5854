"""The frame of every command in Python: argument counts (TypeError with the count message
and the usage line), the scalar check, the field check, the exception class and the
docstrings. The expected texts are written out here, independently of the command table."""
import re

import numpy as np
import pytest

import raywright as rw
from conftest import good_args

# name: (inputs, input-count message, call form of the banner, scalar-checked arguments from 1
# [, fewest inputs where trailing ones are optional])
COMMANDS = {
    "RWFresnel": (2, "RWFresnel expects two input arguments", "Fout = RWFresnel(z,Fin);", [1]),
    "RWLensFresnel": (3, "expects three input arguments", "Fout = RWLensFresnel(f,z,Fin);", [1]),
    "RWReflectMultilayer": (7, "expects seven input arguments", "Fout=RWReflectMultilayer(P,N0,Ns,N,d,Th,Fin);", []),
    "RWSteps": (4, "RWSteps expects four input arguments", "Fout=RWSteps(dz, Nsteps, n, Fin);", []),
    "RWLensForvard": (3, "expects three input arguments", "Fout = RWLensForvard(f,z,Fin);", [1]),
    "RWTransmitMultilayer": (7, "expects seven input arguments", "Fout=RWTransmitMultilayer(P,N0,Ns,N,d,Th,Fin);", []),
    "RWForvard": (2, "expects two input arguments", "Fout = RWForvard(z,Fin);", [1]),
    "RWPhaseUnwrap": (2, "expects two input arguments", "PhaseOut=RWPhaseUnwrap(K,PhaseIn);", [1]),
    "RWFieldFFT": (2, "expects two input arguments", "Fout=RWFieldFFT(Dir,Fin);", [1]),
    "RWRectScreen": (6, "expects six input arguments", "Fout=RWRectScreen(w,h,x_shift,y_shift,Phi,Fin);", [1, 2, 3, 4, 5]),
    "RWCircAperture": (4, "expects four input arguments", "Fout = RWCircAperture(R,x_shift,y_shift,Fin);", [1, 2, 3]),
    "RWPhase": (1, "expects one input argument", "Phase=RWPhase(Fin);", []),
    "RWAxicon": (5, "expects five input arguments", "Fout = RWAxicon(phi,n1,x_shift,y_shift,Fin);", [1, 2, 3]),
    "RWIntAttenuator": (2, "expects two input arguments", "Fout=RWIntAttenuator(R,Fin);", [1]),
    "RWGaussAperture": (5, "expects five input arguments", "Fout=RWGaussAperture(w,x_shift,y_shift,R,Fin);", [1, 2, 3, 4]),
    "RWGaussScreen": (5, "expects five input arguments", "Fout=RWGaussScreen(w,x_shift,y_shift,T,Fin);", [1, 2, 3, 4]),
    "RWLens": (4, "expects four input arguments", "Fout=RWLens(f,x_shift,y_shift,Fin);", [1, 2]),
    "RWRandomPhase": (3, "expects three input arguments.", "Fout=RWRandomPhase(seed,max,Fin);", [1, 2]),
    "RWMultPhase": (2, "expects two input arguments", "Fout = RWMultPhase(Phase, Fin);", []),
    "RWBeamMix": (2, "expects two input arguments", "Fout = RWBeamMix(Fin1,Fin2);", []),
    "RWBegin": (3, "rwbegin expects three input arguments", "F = RWBegin(size,lambda,N);", [1, 2, 3]),
    "RWSuperGaussScreen": (6, "expects six input arguments", "Fout=RWSuperGaussScreen(w,n,x_shift,y_shift,T,Fin);", [1, 2, 3, 4, 5]),
    "RWPolarizer": (3, "expects three input arguments", "Fout=RWPolarizer(Phi,Fx,Fy);", [1]),
    "RWZernike": (5, "expects five input arguments", "Fout=RWZernike(n,m,R,A,Fin)", [1, 2, 3, 4]),
    "RWSubPhase": (2, "expects two input arguments", "Fout = RWSubPhase(Phase, Fin);", []),
    "RWGain": (4, "expects four input argument", "Fout = RWGain(Isat,gain,L,Fin);", [1, 2]),
    "RWStrehl": (1, "expects one input argument", "SR = RWStrehl(Fin);", []),
    "RWConvert": (1, "expects one input argument", "Fout = RWConvert(Fin);", []),
    "RWSubIntensity": (2, "expects two input arguments", "Fout = RWSubIntensity(Intensity, Fin);", []),
    "RWInterpol": (7, "expects seven input arguments", "Fout=RWInterpol(new_size,new_number,x_shift,y_shift,angle,magnification,Fin);", [1, 2, 3, 4, 5, 6]),
    "RWCircScreen": (4, "expects four input arguments", "Fout = RWCircScreen(R,x_shift,y_shift,Fin);", [1, 2, 3]),
    "RWRandomIntensity": (2, "expects two input arguments", "Fout=RWRandomIntensity(seed,Fin);", [1]),
    "RWIntensity": (2, "expects two input arguments", "Intens=RWIntensity(flag,Fin);", [1]),
    "RWTilt": (3, "expects three input arguments", "Fout=RWTilt(tx,ty,Fin);", [1, 2]),
    "RWForward": (4, "expects four input arguments", "Fout = RWForward(z,NewSize,NewNumber,Fin);", [1, 2, 3]),
    "RWSuperGaussAperture": (6, "expects six input arguments", "Fout=RWSuperGaussAperture(w,n,x_shift,y_shift,R,Fin);", [1, 2, 3, 4, 5]),
    "RWNormal": (1, "expects one input argument.\n\n", "[Fout,NC] = RWNormal(Fin);", []),
    "RWGaussHermite": (5, "expects five input arguments", "Fout=RWGaussHermite(n,m,A,w0,Fin);", [1, 2, 3, 4]),
    "RWMultIntensity": (2, "expects two input arguments", "Fout = RWMultIntensity(Intens, Fin);", []),
    "RWRectAperture": (6, "expects six input arguments", "Fout=RWRectAperture(w,h,x_shift,y_shift,Phi,Fin);", [1, 2, 3, 4, 5]),
    "RWSampling": (2, "expects two input arguments and its options",
                   "S = RWSampling(z,Fin[,'field'][,'periodic'][,'tol',t]);", [1]),
    "RWGrid": (1, "expects one input argument", "G = RWGrid(Fin);", []),
    "RWPad": (2, "expects two input arguments", "Fout = RWPad(N2,Fin);", [1]),
    "RWSpot": (1, "expects one input argument", "S = RWSpot(Fin);", []),
    "RWEncircledEnergy": (5, "expects one to five input arguments",
                          "[E,r] = RWEncircledEnergy(Fin,r,x0,y0);", [3, 4], 1),
    "RWMTF": (2, "expects one or two input arguments", "[M,fx,fy] = RWMTF(Fin);", [], 1),
    "RWZernikeSeries": (4, "expects three or four input arguments",
                        "Fout = RWZernikeSeries(c,R,Fin[,unit]);", [2], 3),
    "RWZernikeFit": (4, "expects three or four input arguments", "c = RWZernikeFit(J,R,Fin[,unit]);",
                     [1, 2], 3),
    "RWSystem": (3, "expects two or three input arguments", "[Fout,P] = RWSystem(steps,Fin,repeats);", [3], 2),
    "RWFocalPlane": (4, "expects four input arguments", "Fout = RWFocalPlane(f,window,n,Fin);", [1, 2, 3]),
    "RWAngularSpectrum": (2, "expects two input arguments", "Fout = RWAngularSpectrum(z,Fin);", [1]),
    "RWModes": (3, "expects three input arguments and its option", "[V,g,trips] = RWModes(steps,F0,k[,'tol',t]);", []),
    "RWCircApertureArea": (4, "expects four input arguments", "Fout = RWCircApertureArea(R,x_shift,y_shift,Fin);",
                           [1, 2, 3]),
    "RWTurbulence": (5, "expects five input arguments", "Fout = RWTurbulence(r0,L0,l0,seed,Fin);", [1, 2, 3, 4]),
    "RWTurbulencePath": (7, "expects seven input arguments and its option",
                         "[steps,P] = RWTurbulencePath(L,Cn2,screens,seed,L0,l0,Fin[,'periodic']);", [1, 3, 4, 5, 6]),
}
# Commands whose row above gives their fewest inputs (a call without options): the most
# they accept.
MOST_INPUTS = {"RWSampling": 6, "RWModes": 5, "RWTurbulencePath": 8}
NAMES = sorted(COMMANDS)
# Commands whose last argument is one field, checked with the common message.
ONE_FIELD = [n for n in NAMES if n not in ("RWBegin", "RWPhaseUnwrap", "RWBeamMix", "RWPolarizer", "RWSystem", "RWModes")]


def test_the_package_has_exactly_these_commands():
    assert sorted(rw.commands) == NAMES
    assert all(callable(getattr(rw, n)) for n in NAMES)


def test_the_exception_is_a_value_error():
    assert issubclass(rw.RaywrightError, ValueError)


@pytest.mark.parametrize("name", NAMES)
def test_wrong_input_counts_raise_type_error_with_count_message_and_usage(name):
    inputs, message, usage = COMMANDS[name][:3]
    fewest = COMMANDS[name][4] if len(COMMANDS[name]) > 4 else inputs
    args = good_args(name)
    assert len(args) == inputs
    for count in sorted({0, fewest - 1, MOST_INPUTS.get(name, inputs) + 1}):
        with pytest.raises(TypeError) as caught:
            getattr(rw, name)(*(args * 4)[:count])
        text = str(caught.value)
        assert text.startswith(name + ": " + message), (count, text)
        assert text.endswith("usage: " + usage), text
        # The host names the command; only the two of the forty whose own messages carry
        # their name say it twice.
        assert name not in text[len(name):].split("\n")[0] or name in ("RWFresnel", "RWSteps"), text


@pytest.mark.parametrize("name", NAMES)
def test_every_count_from_the_fewest_to_the_most_is_accepted(name):
    inputs = COMMANDS[name][0]
    fewest = COMMANDS[name][4] if len(COMMANDS[name]) > 4 else inputs
    args = good_args(name)
    for count in range(fewest, inputs + 1):
        getattr(rw, name)(*args[:count])


@pytest.mark.parametrize("name", NAMES)
def test_keyword_arguments_are_refused(name):
    with pytest.raises(TypeError, match="positional"):
        getattr(rw, name)(*good_args(name), extra=1)


@pytest.mark.parametrize("name", NAMES)
def test_scalar_check_covers_exactly_the_listed_arguments(name):
    inputs, _, _, checked = COMMANDS[name][:4]
    for position in range(1, inputs + 1):
        args = good_args(name)
        if isinstance(args[position - 1], np.ndarray) and args[position - 1].size > 1:
            continue  # an array argument: its own checks
        args[position - 1] = np.array([1.0, 2.0])  # a 2 x 1 double: not a scalar
        if position in checked:
            with pytest.raises(rw.RaywrightError) as caught:
                getattr(rw, name)(*args)
            assert str(caught.value) == name + ": Input must be real scalar."
        else:
            try:
                getattr(rw, name)(*args)
            except rw.RaywrightError as e:
                assert "Input must be real scalar." not in str(e), (position, str(e))


@pytest.mark.parametrize("value", [1j, np.float32(1), np.int32(1), True, np.array([[1.0, 2.0]])],
                         ids=["complex", "single", "int32", "logical", "row"])
def test_scalar_check_refuses_what_octave_refuses(value):
    with pytest.raises(rw.RaywrightError, match=r"^RWCircAperture: Input must be real scalar\.$"):
        rw.RWCircAperture(value, 0, 0, rw.RWBegin(0.01, 1e-6, 8))


@pytest.mark.parametrize("name", ONE_FIELD)
@pytest.mark.parametrize("bad", ["real 8 x 8", "9 columns short", "slot 2 wrong", "string", "single"])
def test_field_check_refuses_what_is_not_a_field(name, bad):
    F = rw.RWBegin(0.01, 1e-6, 16)
    not_field = {
        "real 8 x 8": np.ones((8, 8)),
        "9 columns short": np.asfortranarray(F[:, :16]),
        "slot 2 wrong": F.copy(),
        "string": "field",
        "single": F.astype(np.complex64),
    }[bad]
    if bad == "slot 2 wrong":
        not_field[2, 16] = 15
    args = good_args(name)
    where = next(k for k, a in enumerate(args) if isinstance(a, np.ndarray) and a.shape == (16, 17))
    args[where] = not_field
    with pytest.raises(rw.RaywrightError) as caught:
        getattr(rw, name)(*args)
    text = str(caught.value)
    assert text.startswith(name + ": "), text
    if name not in ("RWSteps", "RWReflectMultilayer", "RWTransmitMultilayer") or bad != "string":
        assert text == name + ": Input field is not a Raywright field.", text


def test_two_field_commands_name_the_field():
    F = rw.RWBegin(0.01, 1e-6, 16)
    for args, text in [((np.ones(3), F), "RWBeamMix: Input field 1 is not a Raywright field."),
                       ((F, np.ones(3)), "RWBeamMix: Input field 2 is not a Raywright field."),
                       ((0.3, np.ones(3), F), "RWPolarizer: Input field is not a Raywright field.")]:
        with pytest.raises(rw.RaywrightError) as caught:
            getattr(rw, text.split(":")[0])(*args)
        assert str(caught.value) == text


@pytest.mark.parametrize("call, message", [
    (lambda F: rw.RWBegin(0.01, 1e-6, 7), "RWBegin: Grid dimension must be larger than 8x8 points."),
    (lambda F: rw.RWBegin(0.01, 1e-6, 9), "RWBegin: Grid dimension must be an even number."),
    (lambda F: rw.RWFresnel(0, F), "RWFresnel: Argument must be larger than zero."),
    (lambda F: rw.RWLensFresnel(1, -1, F), "RWLensFresnel: 2nd argument must be larger than zero."),
    (lambda F: rw.RWIntensity(3, F), "RWIntensity:  flag must be 0, 1, or 2"),
    (lambda F: rw.RWNormal(rw.RWIntAttenuator(0, F)), "RWNormal: Zero beam power"),
], ids=["begin-small", "begin-odd", "fresnel-z", "lensfresnel-z", "intensity-flag", "normal-zero"])
def test_value_checks_keep_octaves_messages(call, message):
    F = rw.RWBegin(0.01, 1e-6, 16)
    with pytest.raises(rw.RaywrightError) as caught:
        call(F)
    assert str(caught.value) == message


# Octave's text that has no place in a Python docstring: its plotting, its grids, its
# comments, its operators and literals, and the banner's title.
OCTAVE_TEXT = [r"\bmeshgrid\b", r"\bimagesc\b", r"\baxis image\b", r"\bdrawnow\b", r"for Matlab",
               r"(^|\s)%(\s|$)", r"[\w)]\.[*^/']", r"\b\d+(\.\d*)?i\b", r"\(\d+, :\)",
               r"\bmax\(max\(", r"^\s*end\s*$", r"\bones\(\d+\)"]


def example_code(doc):
    """The code of the docstring's Example section: its lines up to the next empty one."""
    lines = doc.splitlines()
    start = next(k for k, line in enumerate(lines) if line.strip().startswith("Example")) + 1
    end = next((k for k in range(start, len(lines)) if not lines[k].strip()), len(lines))
    return "\n".join(line[4:] for line in lines[start:end])


@pytest.mark.parametrize("name", NAMES)
def test_docstring_holds_the_help_file_with_a_python_example(name):
    doc = getattr(rw, name).__doc__
    assert re.search(r"^%s\s" % name, doc, re.M), "help text's first line"
    code = example_code(doc)
    assert "rw." + name + "(" in code, code
    for pattern in OCTAVE_TEXT:
        found = re.search(pattern, doc, re.M)
        assert not found, "Octave's %r in the docstring: %r" % (pattern, found.group(0))
    assert "*****" not in doc


def test_octave_text_is_caught():
    # Each pattern finds the Octave text it stands for, in an example as Octave writes it.
    octave = ("  Example:\n    [x, y] = meshgrid(0:255);   % a grid\n    imagesc(RWPhase(F)); axis image\n"
              "    n = 1 - 0.5i; plot(I(129, :)); max(max(I)); x.^2; drawnow\n    end\n"
              "    ones(64)\n  Raywright for Matlab Optical Toolbox\n")
    for pattern in OCTAVE_TEXT:
        assert re.search(pattern, octave, re.M), pattern
    for operator in ["x.*y", "x./y", "(x).^2", "x.'"]:
        assert re.search(OCTAVE_TEXT[6], operator), operator


@pytest.mark.parametrize("name", NAMES)
def test_docstring_example_runs(name):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    try:
        exec(compile(example_code(getattr(rw, name).__doc__), name + " example", "exec"), {})
    finally:
        plt.close("all")
