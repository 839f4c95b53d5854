// The table of all forty commands, in the order of the command reference, and then the
// commands added beside them.
// Each banner is split into one literal per printed line so it reads as it prints.

#include "command_table.hpp"

namespace rw {

// Holds each command's calling rules beside its help banner, matched by position, so a dropped
// comma between two strings joins them and shifts the rest. The first two numbers are the largest
// input and output counts; rows accepting fewer end with the smallest ones. RWSampling pairs 6
// with 2: z and Fin, then 'field', 'periodic' and 'tol' with its value. The scalarArgs positions
// count from zero in the order of the USAGE line: RWTurbulencePath lists 0, 2, 3, 4, 5 and skips
// 1, since Cn2 may be a profile. A change to an argument list must reach the counts, messages,
// positions and banner together.
const CommandInfo kCommands[] = {
    {"RWFresnel", 2, 1,
     "RWFresnel expects two input arguments",
     "RWFresnel expects one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWFresnel propagates the field a distance using the convolution method.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWFresnel(z,Fin);\n\n"
     "\twith:\n"
     "\tz    = propagation distance\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWLensFresnel", 3, 1,
     "expects three input arguments",
     "expects one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWLensFresnel propagates the field in spherical coordinates.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWLensFresnel(f,z,Fin);\n\n"
     "\twith:\n"
     "\tf = the focal distance of the lens that determines the curvature of the coordinate system\n"
     "\tz = propagation distance\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWReflectMultilayer", 7, 1,
     "expects seven input arguments",
     "expects one output argument",
     0, false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tReflection of p- or s-polarized light by a multilayer:\n\n"
     "\tUSAGE:\n"
     "\tFout=RWReflectMultilayer(P,N0,Ns,N,d,Th,Fin);\n\n"
     "\twith:\n"
     "\tP  = 0: s-Polarization\n"
     "\tP  = 1: p-Polarization\n"
     "\tN0 = refractive index of incident medium (must be real)\n"
     "\tNs = refractive index of substrate (can be complex)\n"
     "\tN  = array with (complex) index of the layers\n"
     "\td  = array with the geometrical thicknesses of the layers\n"
     "\tTh = angle of incidence at first layer in radians\n"
     "\tFin  = the input field\n"
     "\tFout = the output field\n\n"
     "*****************************************************\n\n"},
    {"RWSteps", 4, 1,
     "RWSteps expects four input arguments",
     "RWSteps expects one output argument",
     0, true,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSteps propagates the field in a number of small steps using the finite difference method.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWSteps(dz, Nsteps, n, Fin);\n\n"
     "\twith:\n"
     "\tdz     = propagation distance\n"
     "\tNsteps = number of steps. The routine outputs after Nsteps*dz\n"
     "\tn      = square array with the same dimension as the field containing the (complex) refractive index of the medium.\n"
     "\tFin    = the input field\n"
     "\tFout   = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWLensForvard", 3, 1,
     "expects three input arguments",
     "expects one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWLensForvard propagates the field in spherical coordinates using the FFT method.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWLensForvard(f,z,Fin);\n\n"
     "\twith:\n"
     "\tf = the focal distance of the lens that determines the curvature of the coordinate system\n"
     "\tz = propagation distance\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWTransmitMultilayer", 7, 1,
     "expects seven input arguments",
     "expects one output argument",
     0, false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tTransmission of p- or s-polarized light by a multilayer:\n\n"
     "\tUSAGE:\n"
     "\tFout=RWTransmitMultilayer(P,N0,Ns,N,d,Th,Fin);\n\n"
     "\twith:\n"
     "\tP  = 0: s-Polarization\n"
     "\tP  = 1: p-Polarization\n"
     "\tN0 = refractive index of incident medium (must be real)\n"
     "\tNs = refractive index of substrate (can be complex)\n"
     "\tN  = array with (complex) index of the layers\n"
     "\td  = array with the geometrical thicknesses of the layers\n"
     "\tTh = angle of incidence at first layer in radians\n"
     "\tFin  = the input field\n"
     "\tFout = the output field\n\n"
     "*****************************************************\n\n"},
    {"RWForvard", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWForvard propagates the field a distance using the FFT method.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWForvard(z,Fin);\n\n"
     "\twith:\n"
     "\tz    = propagation distance\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWPhaseUnwrap", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWPhaseUnwrap unwraps the phase (removes multiples of PI).\n\n"
     "\tUSAGE:\n"
     "\tPhaseOut=RWPhaseUnwrap(K,PhaseIn);\n\n"
     "\twith:\n"
     "\tK        = a multiplication factor\n"
     "\tPhaseIn  = the input phase\n"
     "\tPhaseOut = the output phase\n\n"
     "****************************************************************************************************\n\n"},
    {"RWFieldFFT", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tPerforms a Fourier transform to the Field\n\n"
     "\tUSAGE:\n"
     "\tFout=RWFieldFFT(Dir,Fin);\n\n"
     "\twith:\n"
     "\tDir  = 1:  Forward transform\n"
     "\tDir  = -1: Inverse transform\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWRectScreen", 6, 1,
     "expects six input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3,4}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWRectScreen screens the field with a rectangular screen.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWRectScreen(w,h,x_shift,y_shift,Phi,Fin);\n\n"
     "\twith:\n"
     "\tw, h             = width and height of the screen\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tPhi              = rotation angle in degrees\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWCircAperture", 4, 1,
     "expects four input arguments",
     "expects one output argument",
     scalarArgs({0,1,2}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWCircAperture apertures the field with a circular aperture.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWCircAperture(R,x_shift,y_shift,Fin);\n\n"
     "\twith:\n"
     "\tR = the radius of the aperture\n"
     "\tx_shift, y_shift = the position of the centre of the aperture\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWPhase", 1, 1,
     "expects one input argument",
     "expects one output argument",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWPhase calculates the phase of the field.\n\n"
     "\tUSAGE:\n"
     "\tPhase=RWPhase(Fin);\n\n"
     "\twith:\n"
     "\tFin = the input field\n"
     "\tPhase = the output phase\n\n"
     "****************************************************************************************************\n\n"},
    {"RWAxicon", 5, 1,
     "expects five input arguments",
     "expects one output argument",
     scalarArgs({0,1,2}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWAxicon simulates an axicon.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWAxicon(phi,n1,x_shift,y_shift,Fin);\n\n"
     "\twith:\n"
     "\tphi = top angle of the axicon in radians\n"
     "\tn1  = refractive index of the axicon material\n"
     "\tx_shift, y_shift = position of the centre\n"
     "\tFin = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWIntAttenuator", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWIntAttenuator attenuates the field's intensity by a factor R.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWIntAttenuator(R,Fin);\n\n"
     "\twith:\n"
     "\tR  = attenation\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWGaussAperture", 5, 1,
     "expects five input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWGaussAperture apertures the field with a Gaussian aperture.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWGaussAperture(w,x_shift,y_shift,R,Fin);\n\n"
     "\twith:\n"
     "\tw                = 1/e intensity width of the aperture\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tR                = centre reflection\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWGaussScreen", 5, 1,
     "expects five input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWGaussScreen screens the field with a Gaussian screen.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWGaussScreen(w,x_shift,y_shift,T,Fin);\n\n"
     "\twith:\n"
     "\tw                = 1/e intensity width of the screen\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tT                = centre transmission\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWLens", 4, 1,
     "expects four input arguments",
     "expects one output argument",
     scalarArgs({0,1}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWLens propagates the field through a lens.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWLens(f,x_shift,y_shift,Fin);\n\n"
     "\twith:\n"
     "\tf                = focal length of the lens\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWRandomPhase", 3, 1,
     "expects three input arguments.",
     "expects one output argument.",
     scalarArgs({0,1}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWRandomPhase substitutes a random phase in the field.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWRandomPhase(seed,max,Fin);\n\n"
     "\twith:\n"
     "\tseed = an arbitrary number to initiate the random number generator\n"
     "\tmax = the maximum value of the phase.\n"
     "\tFin = the input field\n"
     "\tFout = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWMultPhase", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWMultPhase multiplies the field with an phase profile.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWMultPhase(Phase, Fin);\n\n"
     "\twith:\n"
     "\tPhase = array of the same dimension as the input field filled with real numbers (doubles) \n"
     "\tthis can be a bitmap.\n"
     "\tUse: Phase=double(imread('bitmap','bmp')); in your m-file to read a windows bitmap file \n"
     "\t(for example: 'bitmap.bmp') from disk. \n"
     "****************************************************************************************************\n\n"},
    {"RWBeamMix", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     0, false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWBeamMix mixes two input fields.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWBeamMix(Fin1,Fin2);\n\n"
     "\twith:\n"
     "\tFin1, Fin2  = input fields\n"
     "\tFout        = output field\n"
     "*****************************************************\n\n"},
    {"RWBegin", 3, 1,
     "rwbegin expects three input arguments",
     "rwbegin expects one output argument",
     scalarArgs({0,1,2}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWBegin Creates a new field F.\n\n"
     "\tUSAGE:\n"
     "\tF = RWBegin(size,lambda,N);\n\n"
     "\twith:\n"
     "\tsize   = grid size\n"
     "\tlambda = wavelength\n"
     "\tN      = grid dimension\n\n"
     "*****************************************************\n\n"},
    {"RWSuperGaussScreen", 6, 1,
     "expects six input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3,4}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSuperGaussScreen screens the field with a Super-Gaussian screen.\n"
     "\tFout=Fin*Sqrt[1-(1-T)*exp{-(r/w)^2n}]\n\n"
     "\tUSAGE:\n"
     "\tFout=RWSuperGaussScreen(w,n,x_shift,y_shift,T,Fin);\n\n"
     "\twith:\n"
     "\tw                = 1/e intensity width of the screen\n"
     "\tn                = 1,2,3,... power of the super-Gaussian\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tT                = centre transmission\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWPolarizer", 3, 1,
     "expects three input arguments",
     "expects one output argument",
     scalarArgs({0}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWPolarizer outputs a linear polarized field.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWPolarizer(Phi,Fx,Fy);\n\n"
     "\twith:\n"
     "\tPhi=polarizer angle in radians\n"
     "\tFx, Fy = input fields of horizontal and vertical components\n"
     "\tFout   = the output field\n\n"
     "****************************************************************************************************\n\n"},
    // The call line has no semicolon; the parenthesised line cites the textbook definition of the orders.
    {"RWZernike", 5, 1,
     "expects five input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWZernike introduces arbitrary Zernike aberration into the field.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWZernike(n,m,R,A,Fin)\n\n"
     "\twith:\n"
     "\tn, m = the integer orders,\n"
     "\t(see: M. Born and E. Wolf, Principles of Optics, 6th edition, page 767, Pergamon Press, 1980)\n"
     "\tR    = the radius at which the phase amplitude reaches A  radians\n"
     "\tA    = phase amplitude\n"
     "\tFin  = the input field\n"
     "\tFout = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWSubPhase", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSubPhase substitutes a phase profile in the field.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWSubPhase(Phase, Fin);\n\n"
     "\twith:\n"
     "\tPhase = array of the same dimension as the input field filled with real numbers (doubles) \n"
     "\tthis can be a bitmap.\n"
     "\tUse: Phase=double(imread('bitmap','bmp')); in your m-file to read a windows bitmap file \n"
     "\t(for example: 'bitmap.bmp') from disk. \n"
     "****************************************************************************************************\n\n"},
    {"RWGain", 4, 1,
     "expects four input argument",
     "expects one output argument",
     scalarArgs({0,1}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWGain simulates a laser gain sheet.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWGain(Isat,gain,L,Fin);\n\n"
     "\twith:\n"
     "\tIsat = the saturation intensity\n"
     "\tgain = the small signal gain\n"
     "\tL    = gain length\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWStrehl", 1, 1,
     "expects one input argument",
     "expects one output argument",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWStrehl calculates the Strehl ratio of the field.\n\n"
     "\tUSAGE:\n"
     "\tSR = RWStrehl(Fin);\n\n"
     "\twith:\n"
     "\tSR = calculated Strehl ratio\n"
     "\tFin = the input field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWConvert", 1, 1,
     "expects one input argument",
     "expects one output argument",
     0, false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWConvert converts from spherical coordinates to normal coordinates.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWConvert(Fin);\n\n"
     "\twith:\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWSubIntensity", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSubIntensity substitutes an intensity profile in the field.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWSubIntensity(Intensity, Fin);\n\n"
     "\twith:\n"
     "\tIntensity = array of the same dimension as the input field filled with real numbers (doubles) \n"
     "\tthis can be a bitmap.\n"
     "\tUse: Intensity=double(imread('bitmap','bmp')); in your m-file to read a windows bitmap file \n"
     "\t(for example: 'bitmap.bmp') from disk. \n"
     "****************************************************************************************************\n\n"},
    {"RWInterpol", 7, 1,
     "expects seven input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3,4,5}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWInterpol interpolates the field to a new grid\n\n"
     "\tUSAGE:\n"
     "\tFout=RWInterpol(new_size,new_number,x_shift,y_shift,angle,magnification,Fin);\n\n"
     "\twith:\n"
     "\tnew_size = the new grid size\n"
     "\tnew_number = the new grid dimension\n"
     "\tx_shift, y_shift = shift of the field from the centre\n"
     "\tangle = rotation of the field\n"
     "\tmagnification = the magnification of the field\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWCircScreen", 4, 1,
     "expects four input arguments",
     "expects one output argument",
     scalarArgs({0,1,2}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWCircScreen screens the field with a circular screen.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWCircScreen(R,x_shift,y_shift,Fin);\n\n"
     "\twith:\n"
     "\tR = the radius of the screen\n"
     "\tx_shift, y_shift = the position of the centre of the screen\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWRandomIntensity", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWRandomIntensity substitutes a random intensity in the field.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWRandomIntensity(seed,Fin);\n\n"
     "\twith:\n"
     "\tseed = an arbitrary number to initiate the random number generator\n"
     "\tFin = the input field\n"
     "\tFout = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWIntensity", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWIntensity calculates the intensity of the field.\n\n"
     "\tUSAGE:\n"
     "\tIntens=RWIntensity(flag,Fin);\n\n"
     "\twith:\n"
     "\tflag   = 0: no normalization\n"
     "\tflag   = 1: normalization to one\n"
     "\tflag   = 2: normalization to 255 for a bitmap picture\n"
     "\tFin    = the input field\n"
     "\tIntens = the calculated intensity of the input field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWTilt", 3, 1,
     "expects three input arguments",
     "expects one output argument",
     scalarArgs({0,1}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWTilt introduces a tilt in the field.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWTilt(tx,ty,Fin);\n\n"
     "\twith:\n"
     "\ttx, ty = tilt angles in horizontal and vertical directions in radians\n"
     "\tFin    = the input field\n"
     "\tFout   = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWForward", 4, 1,
     "expects four input arguments",
     "expects one output argument",
     scalarArgs({0,1,2}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWForward propagates the field a distance using the direct integration method.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWForward(z,NewSize,NewNumber,Fin);\n\n"
     "\twith:\n"
     "\tz    = propagation distance\n"
     "\tNewSize = a new grid size\n"
     "\tNewNumber = a new grid dimension\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWSuperGaussAperture", 6, 1,
     "expects six input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3,4}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSuperGaussAperture apertures the field with a Super-Gaussian aperture.\n"
     "\tFout=Sqrt(R)*Fin*exp{-1/2*(r/w)^2n}\n\n"
     "\tUSAGE:\n"
     "\tFout=RWSuperGaussAperture(w,n,x_shift,y_shift,R,Fin);\n\n"
     "\twith:\n"
     "\tw                = 1/e intensity width of the aperture\n"
     "\tn                = 1,2,3,4,... power of the super-Gaussian\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tR                = centre reflection\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWNormal", 1, 2,
     "expects one input argument.\n\n",
     "expects two output arguments.\n\n",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWNormal normalizes the field.\n\n"
     "\tUSAGE:\n"
     "\t[Fout,NC] = RWNormal(Fin);\n\n"
     "\twith:\n"
     "\tNC = calculated normalization coefficient\n"
     "\tFin = the input field\n"
     "\tFout = the output field\n\n"
     "****************************************************************************************************\n\n"},
    // The call line really ends in ";n", with no blank line after it.
    {"RWGaussHermite", 5, 1,
     "expects five input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWGaussHermite substitutes a Gauss-Hermite laser beam with a flat wave front in the field.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWGaussHermite(n,m,A,w0,Fin);n\n"
     "\twith:\n"
     "\tn,m  = TEMnm transverse laser mode.\n"
     "\tA    = amplitude\n"
     "\tw0   = beamwaist amplitude radius\n"
     "\tFin  = the input field\n"
     "\tFout = the output field\n\n"
     "****************************************************************************************************\n\n"},
    {"RWMultIntensity", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     0, false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWMultIntensity multiplies the field with an intensity profile.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWMultIntensity(Intens, Fin);\n\n"
     "\twith:\n"
     "\tIntens = array of the same dimension as the input field filled with real numbers (doubles) \n"
     "\tthis can be a bitmap.\n"
     "\tUse: Intens=double(imread('bitmap','bmp')); in your m-file to read a windows bitmap file \n"
     "\t(for example: 'bitmap.bmp') from disk. \n"
     "****************************************************************************************************\n\n"},
    {"RWRectAperture", 6, 1,
     "expects six input arguments",
     "expects one output argument",
     scalarArgs({0,1,2,3,4}), false,
     "****************************************************************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWRectAperture apertures the field with a rectangular aperture.\n\n"
     "\tUSAGE:\n"
     "\tFout=RWRectAperture(w,h,x_shift,y_shift,Phi,Fin);\n\n"
     "\twith:\n"
     "\tw, h             = width and height of the aperture\n"
     "\tx_shift, y_shift = displacement from the centre\n"
     "\tPhi              = rotation angle in degrees\n"
     "\tFin              = the input field\n"
     "\tFout             = the output field\n\n"
     "****************************************************************************************************\n\n"},
    // Added beside the forty.
    {"RWSampling", 6, 1,
     "expects two input arguments and its options",
     "expects at most one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSampling tells whether the grid suits propagating the field a distance.\n\n"
     "\tUSAGE:\n"
     "\tS = RWSampling(z,Fin[,'field'][,'periodic'][,'tol',t]);\n\n"
     "\twith:\n"
     "\tz   = propagation distance\n"
     "\tFin = input field\n"
     "\t'field'    = judge the whole complex field, not the intensity where the light is\n"
     "\t'periodic' = the field is one period of a periodic object\n"
     "\tt   = tolerance on the relative error (default 0.03)\n"
     "\tS   = report (printed when no output is requested)\n"
     "*****************************************************\n\n",
     true, 2},
    {"RWSpot", 1, 1,
     "expects one input argument",
     "expects at most one output argument",
     0, true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSpot measures the beam: power, peak, centroid, 4-sigma diameters and M^2.\n\n"
     "\tUSAGE:\n"
     "\tS = RWSpot(Fin);\n\n"
     "\twith:\n"
     "\tFin = input field\n"
     "\tS   = power, peak, centroid, d4sigma, m2 (printed when no output is requested)\n"
     "*****************************************************\n\n",
     true},
    {"RWEncircledEnergy", 5, 2,
     "expects one to five input arguments",
     "expects one or two output arguments",
     scalarArgs({2, 3}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWEncircledEnergy calculates the fraction of the power within circles.\n\n"
     "\tUSAGE:\n"
     "\t[E,r] = RWEncircledEnergy(Fin,r,x0,y0);\n"
     "\t[r,E] = RWEncircledEnergy(Fin,E,x0,y0,'radius');\n\n"
     "\twith:\n"
     "\tFin    = input field\n"
     "\tr      = radii (optional; default 0 to size/2 in steps of size/N)\n"
     "\tx0, y0 = centre of the circles (optional; default 0, 0)\n"
     "\tE      = fraction of the power within each radius\n"
     "\t'radius' = give the radii that hold the fractions E instead\n"
     "*****************************************************\n\n",
     false, 1, 1},
    {"RWMTF", 2, 3,
     "expects one or two input arguments",
     "expects one to three output arguments",
     0, true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWMTF calculates the modulation transfer function of a focal-plane field.\n\n"
     "\tUSAGE:\n"
     "\t[M,fx,fy] = RWMTF(Fin);\n"
     "\t[Mx,My,nu] = RWMTF(Fin,nu);\n\n"
     "\twith:\n"
     "\tFin = focal-plane field (the coherent image of a point)\n"
     "\tM   = modulation transfer function, 1 at zero frequency\n"
     "\tfx  = spatial frequencies of the columns (1 x N)\n"
     "\tfy  = spatial frequencies of the rows (N x 1)\n"
     "\tnu  = spatial frequencies (optional): Mx, My the MTF there along x and y\n"
     "*****************************************************\n\n",
     false, 1, 1},
    {"RWZernikeSeries", 4, 1,
     "expects three or four input arguments",
     "expects one output argument",
     scalarArgs({1}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWZernikeSeries adds Zernike terms in Noll's order and normalisation to the phase.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWZernikeSeries(c,R,Fin[,unit]);\n\n"
     "\twith:\n"
     "\tc    = rms phase of Noll's terms j = 1, 2, ... in radians\n"
     "\tR    = radius of the disc\n"
     "\tFin  = input field\n"
     "\tunit = 'radians' (default), 'waves' or 'length' (of wavefront) for c\n"
     "\tFout = output field\n"
     "*****************************************************\n\n",
     false, 3},
    {"RWZernikeFit", 4, 1,
     "expects three or four input arguments",
     "expects one output argument",
     scalarArgs({0, 1}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWZernikeFit fits Zernike terms in Noll's order and normalisation to the phase.\n\n"
     "\tUSAGE:\n"
     "\tc = RWZernikeFit(J,R,Fin[,unit]);\n\n"
     "\twith:\n"
     "\tJ   = number of terms\n"
     "\tR   = radius of the disc\n"
     "\tFin = input field\n"
     "\tunit = 'radians' (default), 'waves' or 'length' (of wavefront) for c\n"
     "\tc   = rms phase of Noll's terms j = 1 .. J in radians\n"
     "*****************************************************\n\n",
     false, 3},
    {"RWSystem", 3, 2,
     "expects two or three input arguments",
     "expects one or two output arguments",
     scalarArgs({2}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWSystem runs a list of steps on the field, repeatedly, in one call.\n\n"
     "\tUSAGE:\n"
     "\t[Fout,P] = RWSystem(steps,Fin,repeats);\n\n"
     "\twith:\n"
     "\tsteps   = cell array of steps, each {command, arguments without the field}\n"
     "\tFin     = input field\n"
     "\trepeats = number of runs of the steps (optional, default 1)\n"
     "\tFout    = output field\n"
     "\tP       = power after each run (needs repeats)\n"
     "*****************************************************\n\n",
     false, 2, 1},
    {"RWGrid", 1, 1,
     "expects one input argument",
     "expects one output argument",
     0, false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWGrid describes the grid of the field in physical units.\n\n"
     "\tUSAGE:\n"
     "\tG = RWGrid(Fin);\n\n"
     "\twith:\n"
     "\tFin = input field\n"
     "\tG   = sizes, spacings, positions x and y, frequencies fx and fy\n"
     "*****************************************************\n\n"},
    {"RWPad", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWPad puts the field on N2 samples of the same spacing.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWPad(N2,Fin);\n\n"
     "\twith:\n"
     "\tN2   = new grid dimension (zeros around, or the centre kept)\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWModes", 5, 3,
     "expects three input arguments and its option",
     "expects one to three output arguments",
     0, true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWModes finds the modes of a resonator's round trip.\n\n"
     "\tUSAGE:\n"
     "\t[V,g,trips] = RWModes(steps,F0,k[,'tol',t]);\n\n"
     "\twith:\n"
     "\tsteps = cell array of steps: the round trip, every step linear\n"
     "\tF0    = field on the grid of the modes, where the solver starts\n"
     "\tk     = number of modes: those of largest |g|\n"
     "\tt     = relative error of each loss 1 - |g|^2 (default 1e-8)\n"
     "\tV     = k x 1 cell array of modes, each of unit power\n"
     "\tg     = their eigenvalues: loss 1 - |g|^2, phase arg(g)\n"
     "\ttrips = number of round trips applied\n"
     "*****************************************************\n\n",
     true, 3, 1},
    {"RWAngularSpectrum", 2, 1,
     "expects two input arguments",
     "expects one output argument",
     scalarArgs({0}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWAngularSpectrum propagates the field by the exact transfer function.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWAngularSpectrum(z,Fin);\n\n"
     "\twith:\n"
     "\tz    = propagation distance\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWCircApertureArea", 4, 1,
     "expects four input arguments",
     "expects one output argument",
     scalarArgs({0, 1, 2}), false,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWCircApertureArea weights each sample by its cell's area inside a circle.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWCircApertureArea(R,x_shift,y_shift,Fin);\n\n"
     "\twith:\n"
     "\tR    = radius of the aperture\n"
     "\tx_shift, y_shift = position of its centre\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWFocalPlane", 4, 1,
     "expects four input arguments",
     "expects one output argument",
     scalarArgs({0, 1, 2}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWFocalPlane gives the field in the focal plane of a lens on a window of its own.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWFocalPlane(f,window,n,Fin);\n\n"
     "\twith:\n"
     "\tf      = focal length of the lens\n"
     "\twindow = side of the focal-plane window\n"
     "\tn      = number of samples across the window\n"
     "\tFin    = field just before the lens\n"
     "\tFout   = field in the focal plane\n"
     "*****************************************************\n\n"},
    {"RWTurbulence", 5, 1,
     "expects five input arguments",
     "expects one output argument",
     scalarArgs({0, 1, 2, 3}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWTurbulence applies a random phase screen of atmospheric turbulence.\n\n"
     "\tUSAGE:\n"
     "\tFout = RWTurbulence(r0,L0,l0,seed,Fin);\n\n"
     "\twith:\n"
     "\tr0   = Fried parameter at the field's wavelength\n"
     "\tL0   = outer scale (Inf for none)\n"
     "\tl0   = inner scale (0 for none)\n"
     "\tseed = whole number that chooses the screen\n"
     "\tFin  = input field\n"
     "\tFout = output field\n"
     "*****************************************************\n\n"},
    {"RWTurbulencePath", 8, 2,
     "expects seven input arguments and its option",
     "expects one or two output arguments",
     scalarArgs({0, 2, 3, 4, 5}), true,
     "*****************************************************\n\n"
     "\tRaywright for Matlab Optical Toolbox\n\n"
     "\tRWTurbulencePath builds the steps of a path through turbulence for RWSystem.\n\n"
     "\tUSAGE:\n"
     "\t[steps,P] = RWTurbulencePath(L,Cn2,screens,seed,L0,l0,Fin[,'periodic']);\n\n"
     "\twith:\n"
     "\tL       = path length\n"
     "\tCn2     = structure constant, or a profile [z, Cn2]\n"
     "\tscreens = number of phase screens\n"
     "\tseed    = seed of the first screen\n"
     "\tL0, l0  = outer and inner scale\n"
     "\tFin     = input field (its grid and wavelength)\n"
     "\tsteps   = steps for RWSystem\n"
     "\tP       = r0, Rytov variance and the screens\n"
     "*****************************************************\n\n",
     false, 7, 1},
};

// The compiler derives the count from the array, so a new row is picked up without editing a
// number here. It now comes to 55: the forty commands and the fifteen after them. The division
// works only where the array's full type is visible, which is why it stands below the table in the
// same source file; applied to a pointer to the first row, it would divide the pointer's size by a
// row's size and give a wrong count.
const std::size_t kCommandCount = sizeof(kCommands) / sizeof(kCommands[0]);

// Looks a command up by a linear scan of kCommands and returns the address of the matching row
// itself, not a copy. The table has static storage, so the caller must not free the pointer, and
// it stays valid for the life of the program. Because it points into the array, subtracting
// kCommands from it gives the row's index, for example 0 for RWFresnel and 54 for
// RWTurbulencePath. Callers must test for null before reading a field, since an unknown name is an
// ordinary result here and not an error.
const CommandInfo* findCommand(std::string_view name) {
    // Rows are tried in table order, so if a name were ever entered twice the first row would win
    // and the second could not be reached through this function. The names are distinct at
    // present, so reordering rows changes only how many comparisons a lookup takes, not which
    // command it finds. The cost runs from one comparison for RWFresnel to 55 for the last row or
    // for a name that is absent.
    for (std::size_t i = 0; i < kCommandCount; ++i) {
        // The whole name must match, including case, so "rwfresnel" finds nothing and a name that
        // begins another does not shadow it: RWCircAperture and RWCircApertureArea stay separate,
        // as do RWTurbulence and RWTurbulencePath. Spelling matters just as much. RWForvard (index
        // 6, two inputs, FFT method) and RWForward (index 34, four inputs, direct integration)
        // differ in one letter and are different commands, so neither spelling may be normalised
        // to the other. The view carries its own length, so the caller's text need not end in a
        // null character.
        if (name == kCommands[i].name) return &kCommands[i];
    }
    // Reached only after every row has been compared without a match. An empty name ends here too,
    // because no row has an empty name.
    return nullptr;
}

}  // namespace rw
