// S = RWSpot(Fin)
#include <cstdio>

#include "gateway.hpp"
#include "spot.hpp"

namespace {

// Measures a beam spot once, then either prints the metrics as text when no output is requested or
// returns them as a struct.
enum { FIN };

// The label is padded to nine characters so the lines align: "centroid" with 0.001 and 0.002 gives
// "  centroid  x 0.001, y 0.002".
std::string pair(const char* label, const double v[2]) {
    char text[160];
    std::snprintf(text, sizeof text, "  %-9s x %.6g, y %.6g\n", label, v[0], v[1]);
    return text;
}

std::string readable(const rw::SpotMetrics& s) {
    char head[160];
    std::snprintf(head, sizeof head, "RWSpot: power %.6g, peak intensity %.6g\n", s.power, s.peak);
    // The first + compiles because pair returns a std::string; head alone is a plain char array.
    return head + pair("centroid", s.centroid) + pair("d4sigma", s.d4sigma) + pair("M^2", s.m2);
}

void body(rw::Call& call) {
    const rw::SpotMetrics s = rw::measureSpot(call.fieldAsStored(FIN));
    if (call.outputsRequested() == 0) {
        call.print(readable(s));
        return;
    }
    using E = rw::StructEntry;
    // Turns an x, y pair into a 1 by 2 row entry.
    auto row = [](const char* name, const double v[2]) { return E::matrix(name, 1, 2, {v[0], v[1]}); };
    call.newStruct(0, {E::of("power", s.power),
                       E::of("peak", s.peak),
                       row("centroid", s.centroid),
                       row("d4sigma", s.d4sigma),
                       row("m2", s.m2)});
}

}  // namespace

RW_GATEWAY(RWSpot, body)
