// Fout=RWSuperGaussScreen(w,n,x_shift,y_shift,T,Fin)
#include "mask_gateways.hpp"

// Same argument layout as the super-Gaussian aperture, with the screen kind instead.
RW_GATEWAY(RWSuperGaussScreen, rw::smoothBody<rw::SmoothShape::SuperGauss, rw::SmoothKind::Screen>)
