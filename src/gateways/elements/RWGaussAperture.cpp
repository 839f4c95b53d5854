// Fout=RWGaussAperture(w,x_shift,y_shift,R,Fin)
#include "mask_gateways.hpp"

// Shape and kind are fixed at compile time by smoothBody's template arguments.
RW_GATEWAY(RWGaussAperture, rw::smoothBody<rw::SmoothShape::Gauss, rw::SmoothKind::Aperture>)
