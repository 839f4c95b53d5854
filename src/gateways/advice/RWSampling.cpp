// S = RWSampling(z,Fin[,'field'][,'periodic'][,'tol',t])
#include <cmath>
#include <cstdio>

#include "gateway.hpp"
#include "sampling.hpp"

namespace {

// Takes a distance, a field and trailing options, has adviseSampling judge them, and returns its
// report in one of two forms. body drives it: readOptions turns everything from the third argument
// on into one options value, which goes to the judgement and again to the output, as both forms
// repeat the tolerance and the choice of field or intensity. With no output requested, readable
// makes the report into text for the console; otherwise it becomes a struct in slot 0. The
// enumerators are argument positions counted from 0, so their order must match the call's.
enum { Z, FIN, FIRST_OPTION };

const char* const kOptionMessage = "Options must be 'field', 'periodic' or 'tol' followed by a number.";

// Options may come in any order, and a repeated 'tol' leaves the last value standing. Without
// options the defaults of SamplingOptions hold.
rw::SamplingOptions readOptions(rw::Call& call) {
    rw::SamplingOptions options;
    for (int i = FIRST_OPTION; i < call.argumentsGiven(); ++i) {
        // text(i) requires isText(i), so an argument that is not text gets a blank name and falls
        // through to the last else.
        const std::string name = call.isText(i) ? call.text(i) : std::string();
        if (name == "field") {
            options.judgeField = true;
        } else if (name == "periodic") {
            options.periodic = true;
        } else if (name == "tol") {
            // The first test keeps a trailing 'tol' from reading past the last argument, and the
            // second keeps arrays and text away from scalar. The negated comparisons also refuse
            // NaN: 0, 1 and NaN fail, 0.05 passes.
            if (i + 1 >= call.argumentsGiven() || !call.isRealScalar(i + 1) || !(call.scalar(i + 1) > 0) ||
                !(call.scalar(i + 1) < 1))
                throw rw::Error("The tolerance after 'tol' must be a real number between 0 and 1.");
            // Steps over the number so that the loop does not take it for an option: in (z, F,
            // 'tol', 0.01, 'field') i goes from 2 to 3 here and the loop resumes at 4.
            options.tolerance = call.scalar(++i);
        } else {
            throw rw::Error(kOptionMessage);
        }
    }
    return options;
}

// Both verdicts are seven characters wide, so the reasons line up under labels of equal length.
std::string line(const char* label, const rw::PropagatorAdvice& a) {
    return std::string("  ") + label + (a.ok ? "  ok   " : "  NOT  ") + a.reason + "\n";
}

std::string readable(const rw::SamplingReport& s, double z, const rw::SamplingOptions& o) {
    // Only numbers and fixed phrases go through the sized buffers; the note, the reasons and the
    // suggestion, whose lengths vary, are appended to the string instead.
    char head[320];
    std::snprintf(head, sizeof head,
                  "RWSampling: z = %.4g, spacing %.4g, critical distance %.4g (z/z_c = %.3g); judged on the %s, "
                  "tolerance %.3g%s\n",
                  z, s.spacing, s.criticalDistance, z / s.criticalDistance,
                  o.judgeField ? "whole field" : "intensity where the light is", o.tolerance,
                  o.periodic ? ", the field one period of a periodic object" : "");
    char light[256];
    std::snprintf(light, sizeof light, "  light: half-width %.4g now, %.4g after z%s\n", s.extent,
                  s.predictedExtent, s.leavesGrid ? ", reaches the grid's edge" : ", stays inside the grid");
    std::string text = head;
    if (!s.note.empty()) text += "  " + s.note + "\n";
    if (s.extent > 0) text += light;
    // A prediction adds no line; 'measurement' gets the first text, and any other value is
    // reported as not judged.
    if (s.judgedBy != "prediction")
        text += s.judgedBy == "measurement" ? "  measured: the field has hard edges, which its spectrum cannot predict\n"
                                            : "  not judged: the field has hard edges and no finer grid fits in memory\n";
    text += line("RWForvard", s.forvard) + line("RWFresnel", s.fresnel) + line("RWForward", s.forward);
    return text + "  suggestion: " + s.suggestion + "\n";
}

void body(rw::Call& call) {
    const double z = call.scalar(Z);
    // Comes before readOptions, so a wrong field argument is reported ahead of a bad option.
    call.checkFieldKind(FIN);
    const rw::SamplingOptions options = readOptions(call);
    const rw::SamplingReport s = rw::adviseSampling(z, call.fieldAsStored(FIN), options);
    if (call.outputsRequested() == 0) {
        call.print(readable(s, z, options));
        return;
    }
    using E = rw::StructEntry;
    // The explicit std::string around the judged choice matters: a bare const char* would convert
    // to bool and pick the logical overload. The suggested memory is divided by 1024 twice, so
    // 3145728 is given as 3.
    call.newStruct(0, {E::of("spacing", s.spacing),
                       E::of("critical_distance", s.criticalDistance),
                       E::of("judged", std::string(options.judgeField ? "field" : "intensity")),
                       E::of("tolerance", options.tolerance),
                       E::of("periodic", options.periodic),
                       E::of("forvard_ok", s.forvard.ok),
                       E::of("fresnel_ok", s.fresnel.ok),
                       E::of("forward_ok", s.forward.ok),
                       E::of("forvard_reason", s.forvard.reason),
                       E::of("fresnel_reason", s.fresnel.reason),
                       E::of("forward_reason", s.forward.reason),
                       E::of("forvard_intensity_error", s.forvard.intensityError),
                       E::of("fresnel_intensity_error", s.fresnel.intensityError),
                       E::of("forward_intensity_error", s.forward.intensityError),
                       E::of("forvard_intensity_ok", s.forvard.intensityOk),
                       E::of("fresnel_intensity_ok", s.fresnel.intensityOk),
                       E::of("forward_intensity_ok", s.forward.intensityOk),
                       E::of("forvard_error", s.forvard.predictedError),
                       E::of("fresnel_error", s.fresnel.predictedError),
                       E::of("forward_error", s.forward.predictedError),
                       E::of("forvard_field_ok", s.forvard.fieldOk),
                       E::of("fresnel_field_ok", s.fresnel.fieldOk),
                       E::of("forward_field_ok", s.forward.fieldOk),
                       E::of("leaves_grid", s.leavesGrid),
                       E::of("lost_fraction", s.lostFraction),
                       E::of("wrapped_fraction", s.wrappedFraction),
                       E::of("extent", s.extent),
                       E::of("predicted_extent", s.predictedExtent),
                       E::of("bandwidth", s.bandwidth),
                       E::of("focus_distance", s.focusDistance),
                       E::of("suggestion", s.suggestion),
                       E::of("suggested_call", s.suggestedCall),
                       E::of("suggested_error", s.suggestedError),
                       E::of("suggested_memory_mib", s.suggestedMemory / (1024.0 * 1024.0)),
                       E::of("suggested_size", s.suggestedSize),
                       E::whole("suggested_n", s.suggestedN),
                       E::of("note", s.note),
                       E::of("judged_by", s.judgedBy),
                       E::of("seam", s.seam)});
}

}  // namespace

RW_GATEWAY(RWSampling, body)
