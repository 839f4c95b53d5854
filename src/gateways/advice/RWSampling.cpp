// S = RWSampling(z,Fin)
#include <cmath>
#include <cstdio>

#include "gateway.hpp"
#include "sampling.hpp"

namespace {

enum { Z, FIN };

std::string line(const char* label, const rw::PropagatorAdvice& a) {
    return std::string("  ") + label + (a.ok ? "  ok   " : "  NOT  ") + a.reason + "\n";
}

std::string readable(const rw::SamplingReport& s, double z) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "RWSampling: z = %.4g, spacing %.4g, critical distance %.4g (z/z_c = %.3g)\n", z, s.spacing,
                  s.criticalDistance, z / s.criticalDistance);
    char light[256];
    std::snprintf(light, sizeof light, "  light: half-width %.4g now, %.4g after z%s\n", s.extent,
                  s.predictedExtent, s.leavesGrid ? ", reaches the grid's edge" : ", stays inside the grid");
    std::string text = head;
    if (!s.note.empty()) text += "  " + s.note + "\n";
    if (s.extent > 0) text += light;
    text += line("RWForvard", s.forvard) + line("RWFresnel", s.fresnel) + line("RWForward", s.forward);
    return text + "  suggestion: " + s.suggestion + "\n";
}

void body(rw::Call& call) {
    const double z = call.scalar(Z);
    const rw::SamplingReport s = rw::adviseSampling(z, call.fieldAsStored(FIN));
    if (call.outputsRequested() == 0) {
        call.print(readable(s, z));
        return;
    }
    using E = rw::StructEntry;
    call.newStruct(0, {E::of("spacing", s.spacing),
                       E::of("critical_distance", s.criticalDistance),
                       E::of("forvard_ok", s.forvard.ok),
                       E::of("fresnel_ok", s.fresnel.ok),
                       E::of("forward_ok", s.forward.ok),
                       E::of("forvard_reason", s.forvard.reason),
                       E::of("fresnel_reason", s.fresnel.reason),
                       E::of("forward_reason", s.forward.reason),
                       E::of("forvard_error", s.forvard.predictedError),
                       E::of("fresnel_error", s.fresnel.predictedError),
                       E::of("forward_error", s.forward.predictedError),
                       E::of("leaves_grid", s.leavesGrid),
                       E::of("lost_fraction", s.lostFraction),
                       E::of("extent", s.extent),
                       E::of("predicted_extent", s.predictedExtent),
                       E::of("bandwidth", s.bandwidth),
                       E::of("focus_distance", s.focusDistance),
                       E::of("suggestion", s.suggestion),
                       E::of("suggested_size", s.suggestedSize),
                       E::of("suggested_n", double(s.suggestedN)),
                       E::of("note", s.note)});
}

}  // namespace

RW_GATEWAY(RWSampling, body)
