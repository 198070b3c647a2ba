/*
 * Queues textured triangles and turns them into WebGL draw calls. DrawTriangles appends vertices
 * and runs, and SetClip merely records the clip that later runs copy. Flush has PlanCalls assign
 * each run's texture to a unit, then uploads the vertices and issues the calls. Creating, updating
 * or destroying a texture and clearing all flush first, so held triangles are drawn before the
 * state they depend on changes. bound_, activeUnit_ and applied_ mirror the GL state to skip
 * redundant calls, so a GL call that bypasses them would leave them wrong. Init must succeed
 * before anything is drawn.
 */
#include "webgl_target.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>

namespace ss::web {
namespace {

// Positions arrive in pixels with y pointing down, and GL's clip space has y pointing up, hence
// the flip. With u_size 800 x 600, pixel (0, 0) maps to (-1, 1) and (400, 300) to (0, 0). The unit
// is flat because an integer cannot be interpolated across a triangle.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 u_size;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in uint a_unit;
out vec4 v_color;
out vec2 v_uv;
flat out uint v_unit;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  v_unit = a_unit;
  gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0,
                     0.0, 1.0);
}
)";

// A sampler array may only be indexed by a constant, hence the switch. Pages have one level, so
// textureLod needs no derivatives across the branches. High precision: a 2048-texel page needs
// more than medium precision's ten bits to find its texels.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_pages[8];
in vec4 v_color;
in vec2 v_uv;
flat in uint v_unit;
out vec4 o_color;
vec4 Texel() {
  switch (v_unit) {
    case 0u: return textureLod(u_pages[0], v_uv, 0.0);
    case 1u: return textureLod(u_pages[1], v_uv, 0.0);
    case 2u: return textureLod(u_pages[2], v_uv, 0.0);
    case 3u: return textureLod(u_pages[3], v_uv, 0.0);
    case 4u: return textureLod(u_pages[4], v_uv, 0.0);
    case 5u: return textureLod(u_pages[5], v_uv, 0.0);
    case 6u: return textureLod(u_pages[6], v_uv, 0.0);
    default: return textureLod(u_pages[7], v_uv, 0.0);
  }
}
void main() { o_color = Texel() * v_color; }
)";
static_assert(WebGlTarget::kDrawUnits == 8, "the fragment shader reads from eight units");

// Returns 0 on failure, with the compiler's log in `error`, cut to fit the buffer.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("a shader did not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

std::string ErrorName(GLenum e) {
  switch (e) {
    case GL_OUT_OF_MEMORY:
      return "out of memory";
    case GL_INVALID_VALUE:
      return "a size it does not take";
    case GL_INVALID_OPERATION:
      return "an operation it refused";
    default:
      return "error " + std::to_string(e);
  }
}

}  // namespace

bool WebGlTarget::Init(std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the shaders did not link";
    return false;
  }
  // One program, one vertex array, one buffer: bound here for good.
  glUseProgram(program_);
  sizeUniform_ = glGetUniformLocation(program_, "u_size");
  // u_pages[i] reads texture unit i, so the unit number in a vertex serves both as the shader's
  // index and as the GL unit. The upload unit is not in this list.
  GLint units[kDrawUnits];
  for (int i = 0; i < kDrawUnits; ++i) units[i] = i;
  glUniform1iv(glGetUniformLocation(program_, "u_pages"), kDrawUnits, units);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  constexpr GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  // Normalized: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  // The integer variant is required because the shader declares a_unit as uint;
  // glVertexAttribPointer would supply floats.
  glVertexAttribIPointer(3, 1, GL_UNSIGNED_BYTE, stride,
                         reinterpret_cast<const void*>(offsetof(Vertex, unit)));

  // Untextured triangles when no page exists yet: one white texel.
  glGenTextures(1, &white_);
  BindForUpload(white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  // Straight alpha, as SDL's blend mode: colour source-over, alpha accumulating.
  glEnable(GL_BLEND);
  // Alpha has its own factors: half-opaque over half-opaque gives 0.5 + 0.5 * 0.5 = 0.75, where
  // the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  if (side > 0) maxSide_ = side;
  return true;
}

// Leaves the upload unit active, because the glTex calls that follow act on whichever unit is
// active.
void WebGlTarget::BindForUpload(unsigned tex) {
  if (activeUnit_ != kDrawUnits) {
    glActiveTexture(GL_TEXTURE0 + kDrawUnits);
    activeUnit_ = kDrawUnits;
  }
  if (bound_[kDrawUnits] != tex) {
    glBindTexture(GL_TEXTURE_2D, tex);
    bound_[kDrawUnits] = tex;
  }
}

// A deleted texture leaves every unit it was bound to.
void WebGlTarget::Forget(unsigned tex) {
  // GL may hand out a deleted name again. A stale entry here would match the new texture and its
  // bind would be skipped.
  for (unsigned& b : bound_)
    if (b == tex) b = 0;
}

// Returns 0 on failure and keeps the reason for LastError. The storage has a fixed size and one
// level; UpdateTexture fills it.
GpuTarget::TextureId WebGlTarget::MakeTexture(int w, int h) {
  Flush();
  // Errors left by earlier calls, the flush above included, are drained so that the check below
  // reports this allocation alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  BindForUpload(t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error_ = ErrorName(e);
    glDeleteTextures(1, &t);
    Forget(t);
    return 0;
  }
  return t;
}

void WebGlTarget::DestroyTexture(TextureId tex) {
  Flush();
  const GLuint t = static_cast<GLuint>(tex);
  glDeleteTextures(1, &t);
  Forget(t);
}

bool WebGlTarget::UpdateTexture(TextureId tex, const PixelRect& r, const uint8_t* rgba) {
  Flush();  // draws held back read the texture as it was
  BindForUpload(static_cast<GLuint>(tex));
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return true;
}

void WebGlTarget::Clear() {
  Flush();
  // Reset after the flush, so that draws left over from before the clear are not counted in the
  // new frame.
  drawsThisFrame_ = 0;
  if (viewportW_ != w_ || viewportH_ != h_) {
    glViewport(0, 0, w_, h_);
    glUniform2f(sizeUniform_, static_cast<float>(w_), static_cast<float>(h_));
    viewportW_ = w_;
    viewportH_ = h_;
  }
  // glClear obeys the scissor, so the clip must be in force first; with a clip set, the clear is
  // limited to it.
  ApplyClip(wanted_);
  glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlTarget::SetClip(const PixelRect* clip) {
  wanted_.on = clip != nullptr;
  if (clip) wanted_.rect = *clip;
}

void WebGlTarget::ApplyClip(const Clip& clip) {
  if (clip == applied_) return;
  if (clip.on != applied_.on) {
    if (clip.on)
      glEnable(GL_SCISSOR_TEST);
    else
      glDisable(GL_SCISSOR_TEST);
  }
  if (clip.on) {
    const PixelRect& r = clip.rect;
    // With h_ = 100, a clip at y = 10 of height 20 starts at 100 - 10 - 20 = 70 from the bottom.
    glScissor(r.x, h_ - r.y - r.h, r.w, r.h);  // GL counts rows from the bottom
  }
  applied_ = clip;
}

// Texture 0 means the white texel. Adjacent draws merge: 6 vertices on A, 6 more on A and 6 on B
// under one clip become runs of 12 and 6. Later runs never join an earlier one, since blending
// depends on order. `count` must be a multiple of three, or triangles sharing the call would
// shift. The unit written here is a placeholder until PlanCalls.
void WebGlTarget::DrawTriangles(TextureId tex, const CanvasVertex* v, size_t count) {
  if (count == 0) return;
  const unsigned t = tex ? static_cast<unsigned>(tex) : white_;
  const size_t first = vertices_.size();
  vertices_.resize(first + count);
  for (size_t i = 0; i < count; ++i)
    vertices_[first + i] = {v[i].position, v[i].color, v[i].uv, 0, {}};
  if (!runs_.empty() && runs_.back().tex == t && runs_.back().clip == wanted_)
    runs_.back().count += count;
  else
    runs_.push_back({t, wanted_, first, count});
}

// Splits the held runs into draw calls: a call ends where the clip changes or where a page needs
// a unit and every unit holds a page the call reads. A page already on a unit stays there; a
// page that needs one takes an empty unit, else one whose page this frame does not draw from.
void WebGlTarget::PlanCalls() {
  calls_.clear();
  std::array<unsigned, kDrawUnits> units;
  // Planning starts from what is really bound, so a page kept from the last frame needs no new
  // bind.
  std::copy(bound_.begin(), bound_.begin() + kDrawUnits, units.begin());
  auto drawnThisFrame = [&](unsigned tex) {
    return std::any_of(runs_.begin(), runs_.end(), [tex](const Run& r) { return r.tex == tex; });
  };
  unsigned read = 0;  // units the current call reads, one bit each
  // Picks the lowest unit of the best rank: 0 empty, 1 holding a page no held run uses, 2 holding
  // one that some run uses. Gives -1 when the current call reads all eight.
  auto freeUnit = [&]() {
    int best = -1, bestRank = 3;
    for (int u = 0; u < kDrawUnits; ++u) {
      if (read & (1u << u)) continue;
      const int rank = units[u] == 0 ? 0 : !drawnThisFrame(units[u]) ? 1 : 2;
      if (rank < bestRank) best = u, bestRank = rank;
    }
    return best;
  };
  for (const Run& run : runs_) {
    if (calls_.empty() || !(calls_.back().clip == run.clip)) {
      calls_.push_back({run.first, 0, run.clip, units});
      read = 0;
    }
    int unit = static_cast<int>(std::find(units.begin(), units.end(), run.tex) - units.begin());
    if (unit == kDrawUnits) {
      unit = freeUnit();
      if (unit < 0) {
        // A ninth page under one clip ends up here: the call with eight pages closes, a new one
        // starts at this run, and with `read` cleared a unit is certain to be found.
        calls_.push_back({run.first, 0, run.clip, units});
        read = 0;
        unit = freeUnit();
      }
      units[static_cast<size_t>(unit)] = run.tex;
    }
    read |= 1u << unit;
    for (size_t i = run.first; i < run.first + run.count; ++i)
      vertices_[i].unit = static_cast<uint8_t>(unit);
    calls_.back().count += run.count;
    // Copied again because this run may have placed a page. Only units the call did not read were
    // changed, so its earlier vertices still find theirs.
    calls_.back().units = units;
  }
}

void WebGlTarget::Flush() {
  if (runs_.empty()) return;
  // Must precede the upload, as it writes the units into the vertices.
  PlanCalls();
  // One upload a frame, into a fresh store: the browser need not wait for the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Call& call : calls_) {
    for (int u = 0; u < kDrawUnits; ++u) {
      const unsigned want = call.units[static_cast<size_t>(u)];
      if (want == bound_[static_cast<size_t>(u)]) continue;
      if (activeUnit_ != u) {
        glActiveTexture(GL_TEXTURE0 + u);
        activeUnit_ = u;
      }
      glBindTexture(GL_TEXTURE_2D, want);
      bound_[static_cast<size_t>(u)] = want;
    }
    ApplyClip(call.clip);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(call.first), static_cast<GLsizei>(call.count));
  }
  // Added up, because texture changes can flush several times in a frame.
  drawsThisFrame_ += static_cast<int>(calls_.size());
  vertices_.clear();
  runs_.clear();
}

void WebGlTarget::Finish() {
  Flush();
  drawsLastFrame_ = drawsThisFrame_;
  drawsThisFrame_ = 0;
}

}  // namespace ss::web
