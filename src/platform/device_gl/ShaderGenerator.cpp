/*
 * Builds the vertex and fragment program texts by appending GLSL piece by piece, following the
 * switches in a ShaderKey. The two functions share no state but must agree: both declare the same
 * varyings from the same key fields, or the programs would not link. The vertex side produces
 * colours, fog distance, texture coordinates and layer numbers. The fragment side runs the stages
 * in order over two registers, `cur` and `temp`, then adds specular, tests alpha and applies fog.
 * ArgExpr and OpExpr supply the expressions for each stage. The texts rely on rules
 * ShaderKey::From keeps, such as no lighting or fog for pre-transformed vertices.
 */
#include "platform/device_gl/ShaderGenerator.h"

#include <fmt/format.h>

#include <algorithm>

namespace wf::gfx {
namespace {

// The engine puts pixel centres on integer window coordinates, GL half a pixel further. The shift is a
// hair less than half a pixel so that an edge running exactly through pixel centres keeps the top and left
// pixels and drops the bottom and right ones, the engine's fill rule (GL's own rule differs with the
// upper-left origin).
const char* kPixelShift = "    const float kShift = 0.5 - 1.0 / 128.0;\n";

// Used on both sides of the interface, since GLSL 3.30 wants the interpolation qualifiers of an
// output and its matching input to be the same.
std::string Flat(const ShaderKey& k) {
    return k.flatShade ? "flat " : "";
}

// Turns a stage argument into a vec4 expression, whichever channels are wanted later. Selectors it
// does not know read `cur`.
std::string ArgExpr(uint32_t arg, uint32_t stage, bool alpha) {
    std::string base;
    switch (arg & TexArg::SelectMask) {
    case TexArg::Diffuse: base = "vDiffuse"; break;
    case TexArg::Current: base = "cur"; break;
    case TexArg::Texture: base = fmt::format("t{}", stage); break;
    case TexArg::TFactor: base = "uTFactor"; break;
    case TexArg::Specular: base = "vSpecular"; break;
    case TexArg::Temp: base = "temp"; break;
    case TexArg::Constant: base = fmt::format("uStageConst[{}]", stage); break;
    default: base = "cur"; break;
    }
    // The complement comes before the replication, so an argument with both flags gives (1 -
    // alpha) in all channels.
    if (arg & TexArg::Complement)
        base = "(vec4(1.0) - " + base + ")";
    // Skipped for alpha operations, which take the .a channel anyway.
    if ((arg & TexArg::AlphaReplicate) && !alpha)
        base = base + ".aaaa";
    return base;
}

// Expression of one operation on vec4 arguments a0, a1, a2; `sel` picks the channels (".rgb" or ".a").
std::string OpExpr(uint32_t op, const std::string& a0, const std::string& a1, const std::string& a2,
                   const std::string& sel, uint32_t stage) {
    // The brackets make the selection apply to the whole argument, as in (vec4(1.0) -
    // uTFactor).rgb. The result is a vec3 or a float, and the formulas below are valid GLSL for
    // both.
    auto c = [&sel](const std::string& e) { return "(" + e + ")" + sel; };
    const std::string x0 = c(a0), x1 = c(a1), x2 = c(a2);
    const std::string t = fmt::format("t{}.a", stage);
    switch (op) {
    case TexOp::SelectArg1: return x1;
    case TexOp::SelectArg2: return x2;
    case TexOp::Modulate: return x1 + " * " + x2;
    case TexOp::Modulate2x: return x1 + " * " + x2 + " * 2.0";
    case TexOp::Modulate4x: return x1 + " * " + x2 + " * 4.0";
    case TexOp::Add: return x1 + " + " + x2;
    // Here 0.5 is the neutral value: 0.5 + 0.75 - 0.5 leaves 0.75. Results outside 0 to 1 are
    // possible in several cases; FragmentSource clamps them.
    case TexOp::AddSigned: return x1 + " + " + x2 + " - 0.5";
    case TexOp::AddSigned2x: return "(" + x1 + " + " + x2 + " - 0.5) * 2.0";
    case TexOp::Subtract: return x1 + " - " + x2;
    case TexOp::AddSmooth: return x1 + " + " + x2 + " - " + x1 + " * " + x2;
    // In the blends a weight of 1 gives argument 1 and a weight of 0 argument 2, hence x2 first in
    // mix.
    case TexOp::BlendDiffuseAlpha: return "mix(" + x2 + ", " + x1 + ", vDiffuse.a)";
    case TexOp::BlendTextureAlpha: return "mix(" + x2 + ", " + x1 + ", " + t + ")";
    case TexOp::BlendFactorAlpha: return "mix(" + x2 + ", " + x1 + ", uTFactor.a)";
    case TexOp::BlendCurrentAlpha: return "mix(" + x2 + ", " + x1 + ", cur.a)";
    case TexOp::BlendTextureAlphaPM: return x1 + " + " + x2 + " * (1.0 - " + t + ")";
    // This and the next three need the alpha of argument 1 beside its colour, so they start from
    // a1, as x1 already has its channels picked.
    case TexOp::ModulateAlphaAddColor: return x1 + " + (" + a1 + ").a * " + x2;
    case TexOp::ModulateColorAddAlpha: return x1 + " * " + x2 + " + (" + a1 + ").a";
    case TexOp::ModulateInvAlphaAddColor: return x1 + " + (1.0 - (" + a1 + ").a) * " + x2;
    case TexOp::ModulateInvColorAddAlpha: return "(1.0 - " + x1 + ") * " + x2 + " + (" + a1 + ").a";
    case TexOp::DotProduct3:
        // Maps each component from 0..1 to -1..1 before the product, so 0.5 stands for zero: (0.5,
        // 0.5, 1.0) with itself gives 1. The vec4 spreads the one number so that either selection
        // works.
        return "vec4(dot(((" + a1 + ").rgb - 0.5) * 2.0, ((" + a2 + ").rgb - 0.5) * 2.0))" + sel;
    case TexOp::MultiplyAdd: return x0 + " + " + x1 + " * " + x2;
    case TexOp::Lerp: return "mix(" + x2 + ", " + x1 + ", " + x0 + ")";
    default: return "cur" + sel; // bump mapping and unknown operations pass the colour on
    }
}

} // namespace

std::string ShaderGenerator::VertexSource(const ShaderKey& k, const ShaderEnvironment& env) {
    const FvfLayout l = DecodeFvf(k.fvf);
    std::string s = "#version 330 core\n";
    // GLSL wants extension lines before any other code, so this has to stay directly after the
    // version line.
    if (env.drawIds)
        s += "#extension GL_ARB_shader_draw_parameters : require\n";
    // The values of each draw of a command, in the layout of GlDrawData.
    s += fmt::format(R"(struct DrawData {{
    mat4 worldView;
    vec4 matDiffuse, matAmbient, matSpecular, matEmissive, matPower;
    ivec4 layers[2];
}};
layout(std140) uniform DrawBlock {{ DrawData uDraw[{}]; }};
#define DRAW uDraw[{}{}]
)",
                     std::max(env.drawBlockSize, 1u), env.drawIds ? "gl_BaseInstanceARB + gl_DrawIDARB" : "0",
                     env.vertexDrawIndex ? " + int(aDrawIndex)" : "");
    if (env.vertexDrawIndex)
        s += fmt::format("layout(location = {}) in uint aDrawIndex;\n", uint32_t(AttrDrawIndex));
    s += "uniform mat4 uProj;\n";
    s += "uniform vec4 uViewport; // x, y, width, height in window pixels, top-left origin\n";
    // UsesTextureTransforms applies the same low-byte test as the stage loop below. If the two
    // differed, main could name a matrix that was not declared.
    if (k.UsesTextureTransforms())
        s += "uniform mat4 uTexMatrix[8];\n";
    if (k.lighting) {
        s += "uniform vec4 uGlobalAmbient;\n";
        // GLSL has no arrays of size zero, so with lighting on but no lights only the global
        // ambient colour is declared.
        if (k.lightCount) {
            // The enabled lights in slot order, positions and directions in view space.
            s += fmt::format("uniform vec4 uLightDiffuse[{0}];\nuniform vec4 uLightSpecular[{0}];\n"
                             "uniform vec4 uLightAmbient[{0}];\nuniform vec3 uLightPos[{0}];\n"
                             "uniform vec3 uLightDir[{0}];\n"
                             "uniform vec4 uLightAtt[{0}];  // a0, a1, a2, range\n"
                             "uniform vec3 uLightSpot[{0}]; // cos(theta/2), cos(phi/2), falloff\n",
                             k.lightCount);
        }
    }
    s += "layout(location = 0) in vec4 aPosition;\n";
    if (l.normal >= 0)
        s += "layout(location = 1) in vec3 aNormal;\n";
    if (l.diffuse >= 0)
        s += "layout(location = 2) in vec4 aDiffuse;\n";
    if (l.specular >= 0)
        s += "layout(location = 3) in vec4 aSpecular;\n";
    for (uint32_t i = 0; i < l.texCount; ++i)
        s += fmt::format("layout(location = {}) in vec4 aTex{};\n", AttrTex0 + i, i);
    s += Flat(k) + "out vec4 vDiffuse;\n" + Flat(k) + "out vec4 vSpecular;\n";
    if (k.fogMode)
        s += "out float vFogDist;\n";
    // The layer number is flat because it is an index, and interpolation could disturb it.
    for (uint32_t i = 0; i < k.stageCount; ++i)
        s += fmt::format("out vec4 vTex{0};\nflat out float vLayer{0};\n", i);

    s += "void main() {\n";
    s += kPixelShift;
    // This branch defines no viewPos. That is enough because the key turns off lighting and fog,
    // its only readers, for such vertices.
    if (l.pretransformed) {
        // Window pixels with integer pixel centres; w = 1 / rhw keeps texturing perspective-correct.
        s += R"(
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2((aPosition.x + kShift - uViewport.x) / uViewport.z * 2.0 - 1.0,
                    1.0 - (aPosition.y + kShift - uViewport.y) / uViewport.w * 2.0);
    gl_Position = vec4(ndc * w, aPosition.z * w, w);
)";
    } else {
        // Clip space is 2 units wide across the viewport, so a shift of kShift pixels is 2 *
        // kShift / width. It is multiplied by w to survive the later division, and y is negated
        // because clip space points up.
        s += R"(
    vec4 vp = DRAW.worldView * vec4(aPosition.xyz, 1.0);
    vec3 viewPos = vp.xyz;
    gl_Position = uProj * vp;
    gl_Position.xy += vec2(2.0 * kShift / uViewport.z, -2.0 * kShift / uViewport.w) * gl_Position.w;
)";
    }
    if (k.lighting) {
        // Direct3D's lighting: emissive + global ambient * Ma + each light's attenuated, spot-scaled
        // ambient, diffuse and specular terms, written out light by light.
        auto source = [&](int i, const char* material) -> std::string {
            // Naming an attribute here is valid only if the vertex format has it, as undeclared
            // ones would not compile. The key sets 1 or 2 only in that case.
            return k.materialSource[i] == 1 ? "aDiffuse" : k.materialSource[i] == 2 ? "aSpecular" : material;
        };
        s += "    vec4 md = " + source(0, "DRAW.matDiffuse") + ";\n";
        s += "    vec4 ma = " + source(1, "DRAW.matAmbient") + ";\n";
        s += "    vec4 ms = " + source(2, "DRAW.matSpecular") + ";\n";
        s += "    vec4 me = " + source(3, "DRAW.matEmissive") + ";\n";
        // A zero normal makes every ndl 0, so vertices without normals get the emissive and
        // ambient terms alone.
        s += l.normal >= 0 ? "    vec3 n = normalize(mat3(DRAW.worldView) * aNormal);\n" : "    vec3 n = vec3(0.0);\n";
        s += "    vec3 d = me.rgb + uGlobalAmbient.rgb * ma.rgb;\n";
        if (k.specular) {
            s += "    vec3 sp = vec3(0.0);\n";
            // Without a local viewer the eye counts as infinitely far away, and the direction
            // toward it is -z for every vertex.
            s += k.localViewer ? "    vec3 viewDir = normalize(-viewPos);\n" : "    vec3 viewDir = vec3(0.0, 0.0, -1.0);\n";
        }
        for (uint32_t i = 0; i < k.lightCount; ++i) {
            const auto type = static_cast<LightType>(k.lightTypes[i]);
            // The light's own terms, with L the unit vector toward the light and att its attenuation.
            std::string terms = fmt::format("        float ndl = max(dot(n, L), 0.0);\n"
                                            "        d += att * (uLightAmbient[{0}].rgb * ma.rgb + "
                                            "uLightDiffuse[{0}].rgb * md.rgb * ndl);\n",
                                            i);
            if (k.specular)
                terms += fmt::format("        if (ndl > 0.0)\n"
                                     "            sp += att * uLightSpecular[{0}].rgb * ms.rgb * "
                                     "pow(max(dot(n, normalize(L + viewDir)), 0.0), DRAW.matPower.x);\n",
                                     i);
            // A directional light has no position, so it skips distance, range and attenuation.
            // Each light sits in its own braces, which lets L and att be declared again for the
            // next.
            if (type == LightType::Directional) {
                s += fmt::format("    {{\n        vec3 L = -uLightDir[{}];\n        float att = 1.0;\n", i) + terms +
                     "    }\n";
                continue;
            }
            // Beyond its range a light adds nothing, not even ambient. The two fallbacks avoid
            // dividing by zero, for a vertex exactly at the light and for attenuation factors that
            // sum to zero. The inner brace stays open until the terms have been added.
            s += fmt::format(R"(    {{
        vec3 v = uLightPos[{0}] - viewPos;
        float dist = length(v);
        if (!(dist > uLightAtt[{0}].w)) {{
        vec3 L = dist > 0.0 ? v / dist : vec3(0.0, 0.0, -1.0);
        float den = uLightAtt[{0}].x + uLightAtt[{0}].y * dist + uLightAtt[{0}].z * dist * dist;
        float att = den > 0.0 ? 1.0 / den : 1.0;
)",
                             i);
            // The comparisons are between cosines, so a larger value is nearer the axis. With x =
            // 0.9, y = 0.7 and falloff 1, rho = 0.8 halves the light, 0.9 or more leaves it whole,
            // and 0.7 or less removes it.
            if (type == LightType::Spot)
                s += fmt::format(R"(        float rho = dot(-L, uLightDir[{0}]);
        if (rho <= uLightSpot[{0}].y) att = 0.0;
        else if (rho < uLightSpot[{0}].x)
            att *= pow((rho - uLightSpot[{0}].y) / max(uLightSpot[{0}].x - uLightSpot[{0}].y, 1e-6), uLightSpot[{0}].z);
)",
                                 i);
            s += terms + "        }\n    }\n";
        }
        // Alpha comes straight from the diffuse material source; lights do not change it.
        s += "    vDiffuse = vec4(clamp(d, 0.0, 1.0), md.a);\n";
        s += k.specular ? "    vSpecular = vec4(clamp(sp, 0.0, 1.0), ms.a);\n" : "    vSpecular = vec4(0.0, 0.0, 0.0, ms.a);\n";
    } else {
        // Without vertex colours an unlit vertex is opaque white, which leaves a modulating
        // texture unchanged, and adds no specular.
        s += std::string("    vDiffuse = ") + (l.diffuse >= 0 ? "aDiffuse" : "vec4(1.0)") + ";\n";
        s += std::string("    vSpecular = ") + (l.specular >= 0 ? "aSpecular" : "vec4(0.0)") + ";\n";
    }
    if (k.fogMode)
        s += k.rangeFog ? "    vFogDist = length(viewPos);\n" : "    vFogDist = viewPos.z;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const auto& st = k.stages[i];
        // Layers are packed four to an ivec4, since std140 would pad an array of single ints to 16
        // bytes each. Stage 5 reads layers[1][1].
        s += fmt::format("    vLayer{} = float(DRAW.layers[{}][{}]);\n", i, i / 4, i % 4);
        // A stage may name a set the vertices do not have; it then reads zeros as a two-component
        // set, giving (0, 0, 1, 0).
        const std::string src = st.texCoordSet < l.texCount ? fmt::format("aTex{}", st.texCoordSet) : "vec4(0.0)";
        uint32_t size = st.texCoordSet < l.texCount ? l.texSize[st.texCoordSet] : 2;
        // Missing components: the one after the last given is 1, the rest 0.
        std::string in;
        switch (size) {
        case 1: in = "vec4(" + src + ".x, 1.0, 0.0, 0.0)"; break;
        case 2: in = "vec4(" + src + ".xy, 1.0, 0.0)"; break;
        case 3: in = "vec4(" + src + ".xyz, 1.0)"; break;
        default: in = src; break;
        }
        // The low byte counts the transformed components and the projection flag lies outside it.
        // A count of 0 means no transform, and the flag then has no effect.
        const uint32_t count = st.transformFlags & 0xFF;
        if (count == 0) {
            s += fmt::format("    vTex{} = {};\n", i, in);
        } else {
            s += fmt::format("    vTex{} = uTexMatrix[{}] * {};\n", i, i, in);
            // Divides by the last counted component, z for a count of 3. Only x and y need it, as
            // the fragment program samples with those two.
            if (st.transformFlags & TexTransformFlags::Projected) {
                const char* last = count == 2 ? "y" : count == 3 ? "z" : "w";
                s += fmt::format("    vTex{0}.xy /= vTex{0}.{1};\n", i, last);
            }
        }
    }
    s += "}\n";
    return s;
}

std::string ShaderGenerator::FragmentSource(const ShaderKey& k) {
    std::string s = "#version 330 core\n";
    s += "uniform vec4 uTFactor;\nuniform vec4 uStageConst[8];\nuniform sampler2DArray uTex[8];\n";
    if (k.fogMode)
        s += "uniform vec3 uFogParams; // start, end, density\nuniform vec4 uFogColor;\n";
    if (k.alphaFunc)
        s += "uniform float uAlphaRef;\n";
    s += Flat(k) + "in vec4 vDiffuse;\n" + Flat(k) + "in vec4 vSpecular;\n";
    if (k.fogMode)
        s += "in float vFogDist;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i)
        s += fmt::format("in vec4 vTex{0};\nflat in float vLayer{0};\n", i);
    s += "out vec4 fragColour;\n";
    // Because `cur` starts as the vertex diffuse colour, a key with no stages outputs that colour.
    s += "void main() {\n    vec4 cur = vDiffuse;\n    vec4 temp = vec4(0.0);\n";
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const auto& st = k.stages[i];
        // Sampled in every stage, even where no argument selects the texture, because operations
        // such as BlendTextureAlpha read t.a by themselves.
        s += fmt::format("    vec4 t{0} = texture(uTex[{0}], vec3(vTex{0}.xy, vLayer{0}));\n", i);
        const std::string c = OpExpr(st.colorOp, ArgExpr(st.colorArg0, i, false), ArgExpr(st.colorArg1, i, false),
                                     ArgExpr(st.colorArg2, i, false), ".rgb", i);
        std::string a;
        // A stage with its alpha operation off still runs its colour operation and passes the
        // current alpha on.
        if (st.alphaOp == TexOp::Disable || st.alphaOp == 0)
            a = "cur.a";
        else
            a = OpExpr(st.alphaOp, ArgExpr(st.alphaArg0, i, true), ArgExpr(st.alphaArg1, i, true),
                       ArgExpr(st.alphaArg2, i, true), ".a", i);
        const bool toTemp = (st.resultArg & TexArg::SelectMask) == TexArg::Temp;
        // Both parts are computed before the register is written, so the alpha expression still
        // sees the old `cur`. Writing to `temp` leaves `cur` for the next stage as it was.
        s += fmt::format("    {{ vec3 rc = clamp({}, 0.0, 1.0); float ra = clamp({}, 0.0, 1.0); {} = vec4(rc, ra); }}\n",
                         c, a, toTemp ? "temp" : "cur");
    }
    // Added after the last stage and before fog, so textures do not tint the highlight but fog
    // does cover it.
    if (k.specular)
        s += "    cur.rgb = clamp(cur.rgb + vSpecular.rgb, 0.0, 1.0);\n";
    if (k.alphaFunc == Cmp::Never) {
        s += "    discard;\n";
    } else if (k.alphaFunc) {
        // Reference and alpha compared as 8-bit values, as the device stores them.
        static const char* const kCompare[] = {"", "", "<", "==", "<=", ">", "!=", ">="};
        // An alpha of 0.5 becomes floor(128.0) = 128, so uAlphaRef has to be on the 0 to 255
        // scale. The table is indexed by the comparison value; its two empty entries belong to no
        // test and Never, which do not get here.
        s += fmt::format("    if (!(floor(cur.a * 255.0 + 0.5) {} uAlphaRef)) discard;\n", kCompare[k.alphaFunc]);
    }
    // f is the share of the pixel's own colour that is kept. Linear fog from 10 to 50 at distance
    // 20 gives 30 / 40 = 0.75. The lower bound on the divisor covers equal start and end, negative
    // distances stay unfogged, and alpha is untouched.
    if (k.fogMode) {
        s += "    if (vFogDist >= 0.0) {\n";
        if (k.fogMode == Fog::Linear)
            s += "        float f = (uFogParams.y - vFogDist) / max(uFogParams.y - uFogParams.x, 1e-6);\n";
        else if (k.fogMode == Fog::Exp)
            s += "        float f = exp(-vFogDist * uFogParams.z);\n";
        else
            s += "        float f = exp(-(vFogDist * uFogParams.z) * (vFogDist * uFogParams.z));\n";
        s += "        cur.rgb = mix(uFogColor.rgb, cur.rgb, clamp(f, 0.0, 1.0));\n    }\n";
    }
    s += "    fragColour = cur;\n}\n";
    return s;
}

} // namespace wf::gfx
