// Sharp-edged apertures and screens: each output sample is the input sample, bit for
// bit, or exactly 0. An aperture and a screen of one shape differ only in which side of
// the edge passes.
#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

enum class Opening { Inside, Outside };  // aperture, screen

// Circle of radius |radius| centred at (xShift, yShift). Its rim belongs to the inside,
// so an aperture and a screen of the same circle are exact complements.
void circularElement(const FieldIn& in, double radius, double xShift, double yShift,
                     Opening opening, FieldOut& out);

// Rectangle of full width w (along x for phiDegrees = 0) and height h, centred at
// (xShift, yShift) and turned by phiDegrees from +x towards -y (lower row indices). Its
// edge passes both the aperture and the screen.
void rectangularElement(const FieldIn& in, double w, double h, double xShift, double yShift,
                        double phiDegrees, Opening opening, FieldOut& out);

// The two as elements (sample_map.hpp), for a command or a fused run of elements.
SampleMapPtr circularMap(const FieldIn& in, double radius, double xShift, double yShift, Opening opening);
SampleMapPtr rectangularMap(const FieldIn& in, double w, double h, double xShift, double yShift,
                            double phiDegrees, Opening opening);

}  // namespace rw
