// The gateway bodies that each aperture shares with the screen of the same shape: the
// arguments and their checks are the same, only the side of the edge that passes differs.
// Each body takes the field check of Fin first, then its scalars, then Fin's samples.
#pragma once

#include "gateway.hpp"
#include "hard_edge.hpp"
#include "smooth_amplitude.hpp"

namespace rw {

// Fout = RWCircAperture(R,x_shift,y_shift,Fin), Fout = RWCircScreen(R,x_shift,y_shift,Fin)
template <Opening opening>
void circularBody(Call& call) {
    enum { RADIUS, X_SHIFT, Y_SHIFT, FIN };
    call.checkFieldKind(FIN);
    const double radius = call.scalar(RADIUS);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const FieldIn in = call.fieldAsStored(FIN);
    FieldOut& out = call.newField(in, Samples::writtenWhole);
    call.mapField(in, circularMap(in, radius, xShift, yShift, opening), out);
}

// Fout = RWRectAperture(w,h,x_shift,y_shift,Phi,Fin), the same for RWRectScreen
template <Opening opening>
void rectangularBody(Call& call) {
    enum { W, H, X_SHIFT, Y_SHIFT, PHI, FIN };
    call.checkFieldKind(FIN);
    const double w = call.scalar(W), h = call.scalar(H);
    const double xShift = call.scalar(X_SHIFT), yShift = call.scalar(Y_SHIFT);
    const double phi = call.scalar(PHI);
    const FieldIn in = call.fieldAsStored(FIN);
    FieldOut& out = call.newField(in, Samples::writtenWhole);
    call.mapField(in, rectangularMap(in, w, h, xShift, yShift, phi, opening), out);
}

// Fout = RWGaussAperture(w,x_shift,y_shift,R,Fin), RWGaussScreen(w,x_shift,y_shift,T,Fin),
// RWSuperGaussAperture(w,n,x_shift,y_shift,R,Fin), RWSuperGaussScreen(w,n,x_shift,y_shift,T,Fin):
// only the super-Gaussian takes the power n, as its second argument; the Gaussian's is 1.
template <SmoothShape shape, SmoothKind kind>
void smoothBody(Call& call) {
    constexpr bool takesPower = shape == SmoothShape::SuperGauss;
    constexpr int W = 0, POWER = 1;
    constexpr int X_SHIFT = takesPower ? 2 : 1, Y_SHIFT = X_SHIFT + 1, CENTRE = X_SHIFT + 2,
                  FIN = X_SHIFT + 3;
    call.checkFieldKind(FIN);
    SmoothElement element{shape, kind};
    element.w = call.scalar(W);
    element.power = takesPower ? call.scalar(POWER) : 1;
    element.xShift = call.scalar(X_SHIFT);
    element.yShift = call.scalar(Y_SHIFT);
    element.centre = call.scalar(CENTRE);
    const FieldIn in = call.fieldAsStored(FIN);
    FieldOut& out = call.newField(in, Samples::writtenWhole);
    call.mapField(in, smoothMap(in, element), out);
}

}  // namespace rw
