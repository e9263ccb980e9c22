#include "platform/device_gl/ShaderGenerator.h"

#include <fmt/format.h>

namespace wf::gfx {
namespace {

const char* kCommonUniforms = R"(
uniform mat4 uWorldView;
uniform mat4 uProj;
uniform vec4 uViewport;     // x, y, width, height in window pixels, top-left origin
uniform vec4 uTarget;       // render target width, height
uniform int uLightType[8];  // 0 off, 1 point, 2 spot, 3 directional
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec3 uLightPos[8];  // view space
uniform vec3 uLightDir[8];  // view space, normalised
uniform vec4 uLightAtt[8];  // a0, a1, a2, range
uniform vec3 uLightSpot[8]; // cos(theta/2), cos(phi/2), falloff
uniform vec4 uMatDiffuse, uMatAmbient, uMatSpecular, uMatEmissive;
uniform float uMatPower;
uniform vec4 uGlobalAmbient;
uniform ivec4 uMatSource;   // diffuse, ambient, specular, emissive: 0 material, 1 colour 1, 2 colour 2
uniform int uSpecularEnable;
uniform int uLocalViewer;
uniform int uRangeFog;
uniform mat4 uTexMatrix[8];
)";

// The engine puts pixel centres on integer window coordinates, GL half a pixel further. The shift is a
// hair less than half a pixel so that an edge running exactly through pixel centres keeps the top and left
// pixels and drops the bottom and right ones, the engine's fill rule (GL's own rule differs with the
// upper-left origin).
const char* kPixelShift = "    const float kShift = 0.5 - 1.0 / 128.0;\n";

std::string Flat(const ShaderKey& k) {
    return k.flatShade ? "flat " : "";
}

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
    if (arg & TexArg::Complement)
        base = "(vec4(1.0) - " + base + ")";
    if ((arg & TexArg::AlphaReplicate) && !alpha)
        base = base + ".aaaa";
    return base;
}

// Expression of one operation on vec4 arguments a0, a1, a2; `sel` picks the channels (".rgb" or ".a").
std::string OpExpr(uint32_t op, const std::string& a0, const std::string& a1, const std::string& a2,
                   const std::string& sel, uint32_t stage) {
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
    case TexOp::AddSigned: return x1 + " + " + x2 + " - 0.5";
    case TexOp::AddSigned2x: return "(" + x1 + " + " + x2 + " - 0.5) * 2.0";
    case TexOp::Subtract: return x1 + " - " + x2;
    case TexOp::AddSmooth: return x1 + " + " + x2 + " - " + x1 + " * " + x2;
    case TexOp::BlendDiffuseAlpha: return "mix(" + x2 + ", " + x1 + ", vDiffuse.a)";
    case TexOp::BlendTextureAlpha: return "mix(" + x2 + ", " + x1 + ", " + t + ")";
    case TexOp::BlendFactorAlpha: return "mix(" + x2 + ", " + x1 + ", uTFactor.a)";
    case TexOp::BlendCurrentAlpha: return "mix(" + x2 + ", " + x1 + ", cur.a)";
    case TexOp::BlendTextureAlphaPM: return x1 + " + " + x2 + " * (1.0 - " + t + ")";
    case TexOp::ModulateAlphaAddColor: return x1 + " + (" + a1 + ").a * " + x2;
    case TexOp::ModulateColorAddAlpha: return x1 + " * " + x2 + " + (" + a1 + ").a";
    case TexOp::ModulateInvAlphaAddColor: return x1 + " + (1.0 - (" + a1 + ").a) * " + x2;
    case TexOp::ModulateInvColorAddAlpha: return "(1.0 - " + x1 + ") * " + x2 + " + (" + a1 + ").a";
    case TexOp::DotProduct3:
        return "vec4(dot(((" + a1 + ").rgb - 0.5) * 2.0, ((" + a2 + ").rgb - 0.5) * 2.0))" + sel;
    case TexOp::MultiplyAdd: return x0 + " + " + x1 + " * " + x2;
    case TexOp::Lerp: return "mix(" + x2 + ", " + x1 + ", " + x0 + ")";
    default: return "cur" + sel; // bump mapping and unknown operations pass the colour on
    }
}

} // namespace

std::string ShaderGenerator::VertexSource(const ShaderKey& k) {
    const FvfLayout l = DecodeFvf(k.fvf);
    std::string s = "#version 330 core\n";
    s += kCommonUniforms;
    s += "layout(location = 0) in vec4 aPosition;\n";
    if (l.normal >= 0)
        s += "layout(location = 1) in vec3 aNormal;\n";
    if (l.diffuse >= 0)
        s += "layout(location = 2) in vec4 aDiffuse;\n";
    if (l.specular >= 0)
        s += "layout(location = 3) in vec4 aSpecular;\n";
    for (uint32_t i = 0; i < l.texCount; ++i)
        s += fmt::format("layout(location = {}) in vec4 aTex{};\n", AttrTex0 + i, i);
    s += Flat(k) + "out vec4 vDiffuse;\n" + Flat(k) + "out vec4 vSpecular;\nout float vFogDist;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i)
        s += fmt::format("out vec4 vTex{};\n", i);

    // Lighting, D3D style: emissive + global ambient * Ma + sum of attenuated, spot-scaled light terms.
    if (k.lighting) {
        s += R"(
vec4 MatColour(int source, vec4 material) {
    if (source == 1) return )" + std::string(l.diffuse >= 0 ? "aDiffuse" : "material") + R"(;
    if (source == 2) return )" + std::string(l.specular >= 0 ? "aSpecular" : "material") + R"(;
    return material;
}
void Light(vec3 pos, vec3 n, out vec4 diffuse, out vec4 specular) {
    vec4 md = MatColour(uMatSource.x, uMatDiffuse);
    vec4 ma = MatColour(uMatSource.y, uMatAmbient);
    vec4 ms = MatColour(uMatSource.z, uMatSpecular);
    vec4 me = MatColour(uMatSource.w, uMatEmissive);
    vec3 d = me.rgb + uGlobalAmbient.rgb * ma.rgb;
    vec3 sp = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (uLightType[i] == 0) continue;
        vec3 L;
        float att = 1.0;
        if (uLightType[i] == 3) {
            L = -uLightDir[i];
        } else {
            vec3 v = uLightPos[i] - pos;
            float dist = length(v);
            if (dist > uLightAtt[i].w) continue;
            L = dist > 0.0 ? v / dist : vec3(0.0, 0.0, -1.0);
            float den = uLightAtt[i].x + uLightAtt[i].y * dist + uLightAtt[i].z * dist * dist;
            att = den > 0.0 ? 1.0 / den : 1.0;
            if (uLightType[i] == 2) {
                float rho = dot(-L, uLightDir[i]);
                if (rho <= uLightSpot[i].y) att = 0.0;
                else if (rho < uLightSpot[i].x)
                    att *= pow((rho - uLightSpot[i].y) / max(uLightSpot[i].x - uLightSpot[i].y, 1e-6), uLightSpot[i].z);
            }
        }
        float ndl = max(dot(n, L), 0.0);
        d += att * (uLightAmbient[i].rgb * ma.rgb + uLightDiffuse[i].rgb * md.rgb * ndl);
        if (uSpecularEnable != 0 && ndl > 0.0) {
            vec3 viewDir = uLocalViewer != 0 ? normalize(-pos) : vec3(0.0, 0.0, -1.0);
            vec3 h = normalize(L + viewDir);
            sp += att * uLightSpecular[i].rgb * ms.rgb * pow(max(dot(n, h), 0.0), uMatPower);
        }
    }
    diffuse = vec4(clamp(d, 0.0, 1.0), md.a);
    specular = vec4(clamp(sp, 0.0, 1.0), ms.a);
}
)";
    }

    s += "void main() {\n";
    if (l.pretransformed) {
        // Window pixels with integer pixel centres; w = 1 / rhw keeps texturing perspective-correct.
        s += kPixelShift;
        s += R"(
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 ndc = vec2((aPosition.x + kShift - uViewport.x) / uViewport.z * 2.0 - 1.0,
                    1.0 - (aPosition.y + kShift - uViewport.y) / uViewport.w * 2.0);
    gl_Position = vec4(ndc * w, aPosition.z * w, w);
    vec3 viewPos = vec3(0.0);
)";
    } else {
        s += kPixelShift;
        s += R"(
    vec4 vp = uWorldView * vec4(aPosition.xyz, 1.0);
    vec3 viewPos = vp.xyz;
    gl_Position = uProj * vp;
    gl_Position.xy += vec2(2.0 * kShift / uViewport.z, -2.0 * kShift / uViewport.w) * gl_Position.w;
)";
    }
    const std::string vd = l.diffuse >= 0 ? "aDiffuse" : "vec4(1.0)";
    const std::string vs = l.specular >= 0 ? "aSpecular" : "vec4(0.0)";
    if (k.lighting) {
        s += l.normal >= 0 ? "    vec3 n = normalize(mat3(uWorldView) * aNormal);\n" : "    vec3 n = vec3(0.0);\n";
        s += "    Light(viewPos, n, vDiffuse, vSpecular);\n";
    } else {
        s += "    vDiffuse = " + vd + ";\n    vSpecular = " + vs + ";\n";
    }
    if (l.pretransformed)
        s += "    vFogDist = -1.0;\n";
    else
        s += "    vFogDist = uRangeFog != 0 ? length(viewPos) : viewPos.z;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const auto& st = k.stages[i];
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
        const uint32_t count = st.transformFlags & 0xFF;
        if (count == 0) {
            s += fmt::format("    vTex{} = {};\n", i, in);
        } else {
            s += fmt::format("    vTex{} = uTexMatrix[{}] * {};\n", i, i, in);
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
    s += "uniform vec4 uTFactor;\nuniform vec4 uStageConst[8];\nuniform sampler2D uTex[8];\n";
    s += "uniform int uFogMode;\nuniform vec3 uFogParams;\nuniform vec4 uFogColor;\n";
    s += "uniform int uAlphaFunc;\nuniform float uAlphaRef;\nuniform int uAddSpecular;\n";
    s += Flat(k) + "in vec4 vDiffuse;\n" + Flat(k) + "in vec4 vSpecular;\nin float vFogDist;\n";
    for (uint32_t i = 0; i < k.stageCount; ++i)
        s += fmt::format("in vec4 vTex{};\n", i);
    s += "out vec4 fragColour;\n";
    s += R"(
bool AlphaPasses(float a) {
    // Reference and alpha compared as 8-bit values, as the device stores them.
    float v = floor(a * 255.0 + 0.5);
    if (uAlphaFunc == 1) return false;
    if (uAlphaFunc == 2) return v < uAlphaRef;
    if (uAlphaFunc == 3) return v == uAlphaRef;
    if (uAlphaFunc == 4) return v <= uAlphaRef;
    if (uAlphaFunc == 5) return v > uAlphaRef;
    if (uAlphaFunc == 6) return v != uAlphaRef;
    if (uAlphaFunc == 7) return v >= uAlphaRef;
    return true;
}
void main() {
    vec4 cur = vDiffuse;
    vec4 temp = vec4(0.0);
)";
    for (uint32_t i = 0; i < k.stageCount; ++i) {
        const auto& st = k.stages[i];
        s += fmt::format("    vec4 t{0} = texture(uTex[{0}], vTex{0}.xy);\n", i);
        const std::string c = OpExpr(st.colorOp, ArgExpr(st.colorArg0, i, false), ArgExpr(st.colorArg1, i, false),
                                     ArgExpr(st.colorArg2, i, false), ".rgb", i);
        std::string a;
        if (st.alphaOp == TexOp::Disable || st.alphaOp == 0)
            a = "cur.a";
        else
            a = OpExpr(st.alphaOp, ArgExpr(st.alphaArg0, i, true), ArgExpr(st.alphaArg1, i, true),
                       ArgExpr(st.alphaArg2, i, true), ".a", i);
        const bool toTemp = (st.resultArg & TexArg::SelectMask) == TexArg::Temp;
        s += fmt::format("    {{ vec3 rc = clamp({}, 0.0, 1.0); float ra = clamp({}, 0.0, 1.0); {} = vec4(rc, ra); }}\n",
                         c, a, toTemp ? "temp" : "cur");
    }
    s += R"(
    if (uAddSpecular != 0) cur.rgb = clamp(cur.rgb + vSpecular.rgb, 0.0, 1.0);
    if (!AlphaPasses(cur.a)) discard;
    if (uFogMode != 0 && vFogDist >= 0.0) {
        float f;
        if (uFogMode == 3) f = (uFogParams.y - vFogDist) / max(uFogParams.y - uFogParams.x, 1e-6);
        else if (uFogMode == 1) f = exp(-vFogDist * uFogParams.z);
        else f = exp(-(vFogDist * uFogParams.z) * (vFogDist * uFogParams.z));
        cur.rgb = mix(uFogColor.rgb, cur.rgb, clamp(f, 0.0, 1.0));
    }
    fragColour = cur;
}
)";
    return s;
}

} // namespace wf::gfx
