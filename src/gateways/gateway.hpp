// What a gateway source includes: the host-neutral call and the registration line.
// Each gateway source RWName.cpp holds one body, `void body(rw::Call&)`, and ends with
// RW_GATEWAY(RWName, body). The same source is compiled once per host: in the MEX build
// (RW_HOST_MEX) the line defines the plug-in's mexFunction, in the Python build
// (RW_HOST_PYTHON) it registers the body as the module's function RWName, and compiled
// into the RWSystem plug-in (RW_HOST_STEPS) it registers the body as a step.
#pragma once

#include "call.hpp"

#if defined(RW_HOST_MEX)
#include "frame.hpp"
#define RW_GATEWAY(NAME, ...) RW_MEX_GATEWAY(NAME, __VA_ARGS__)
#elif defined(RW_HOST_PYTHON) || defined(RW_HOST_STEPS)
#include "registry.hpp"
#define RW_GATEWAY(NAME, ...) RW_REGISTER_GATEWAY(NAME, __VA_ARGS__)
#else
#error "Build gateways with RW_HOST_MEX, RW_HOST_PYTHON or RW_HOST_STEPS defined"
#endif
