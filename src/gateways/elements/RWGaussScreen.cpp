// Fout=RWGaussScreen(w,x_shift,y_shift,T,Fin)
#include "mask_gateways.hpp"

// Instantiates the shared smooth body as a Gaussian screen, with the field at index 4.
RW_GATEWAY(RWGaussScreen, rw::smoothBody<rw::SmoothShape::Gauss, rw::SmoothKind::Screen>)
