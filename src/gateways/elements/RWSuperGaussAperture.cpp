// Fout=RWSuperGaussAperture(w,n,x_shift,y_shift,R,Fin)
#include "mask_gateways.hpp"

// Instantiates the smooth body with a power argument, field at index 5.
RW_GATEWAY(RWSuperGaussAperture, rw::smoothBody<rw::SmoothShape::SuperGauss, rw::SmoothKind::Aperture>)
