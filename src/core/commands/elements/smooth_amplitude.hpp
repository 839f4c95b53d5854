// Amplitude elements with a smooth real transmission t: every sample is multiplied by
// t in its real and imaginary part, so the phase is kept and the intensity scaled by t^2.
#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

enum class SmoothShape { Gauss, SuperGauss };
enum class SmoothKind { Aperture, Screen };

struct SmoothElement {
    SmoothShape shape = SmoothShape::Gauss;
    SmoothKind kind = SmoothKind::Aperture;
    double w = 1;         // 1/e intensity radius
    double power = 1;     // n of the super-Gaussian; unused by the Gaussian
    double xShift = 0, yShift = 0;
    double centre = 1;    // intensity transmission at the centre: R of an aperture, T of a screen
};

// With P = (r / w)^2 for the Gaussian and (r / w)^(2 n) for the super-Gaussian:
//   aperture t = sqrt(R) exp(-P / 2), screen t = sqrt(1 - (1 - T) exp(-P)).
// The super-Gaussian takes P through logarithms: exp(n ln r^2 - 2 n ln w), with ln w read
// as 0 for w = 0 and t at r = 0 taken as the formula's value there; its screen with w = 0
// passes every sample unchanged. The Gaussian with w = 0 is the limit of a vanishing
// width: t keeps its centre value at r = 0 and takes its far value (0 for an aperture,
// 1 for a screen) everywhere else.
void smoothElement(const FieldIn& in, const SmoothElement& element, FieldOut& out);

// Every sample times sqrt(R): the intensity times R.
void attenuate(const FieldIn& in, double intensityFactor, FieldOut& out);

// The two as elements (sample_map.hpp), for a command or a fused run of elements.
SampleMapPtr smoothMap(const FieldIn& in, const SmoothElement& element);
SampleMapPtr attenuatorMap(const FieldIn& in, double intensityFactor);

}  // namespace rw
