/*
 * Draws the canvas's triangles with one shader program, one vertex array and one vertex buffer.
 * Init makes these and sets the blending, and must succeed before anything is drawn. In each frame
 * Clear comes first: it binds the shared state and gives the shader the output size, and
 * DrawTriangles relies on both. Making or updating a texture between draws changes the bound
 * texture, which does no harm because each draw binds its own.
 */
#include "webgl_target.hpp"

#include <GLES3/gl3.h>

#include <cstddef>

namespace ss::web {
namespace {

// Positions are output pixels with y downwards; clip space runs from -1 to 1 with y upwards. On an
// 800 x 600 output (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 u_size;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0,
                     0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// Returns 0 on failure, with the start of the compiler's log in the error and the shader object
// already deleted.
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
  // Skipped when the vertex shader failed, so that the first error is the one reported.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL only marks an attached shader for deletion; it lives on until the program lets it go.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the shaders did not link";
    return false;
  }
  glUseProgram(program_);
  sizeUniform_ = glGetUniformLocation(program_, "u_size");
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  constexpr GLsizei stride = sizeof(CanvasVertex);
  // The attribute numbers match the layout locations in the vertex shader. The vertex array
  // remembers these pointers and their buffer, so Clear need not set them again.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(CanvasVertex, position)));
  glEnableVertexAttribArray(1);
  // GL_TRUE scales the colour bytes to 0..1: 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(CanvasVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(CanvasVertex, uv)));

  // Untextured triangles when no page exists yet: one white texel.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t white[4] = {255, 255, 255, 255};
  // A single texel is a whole mipmap chain, so the texture is complete even with the default
  // filter, which reads mipmaps.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  // Straight alpha, as SDL's blend mode: colour source-over, alpha accumulating.
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque canvas stays opaque: alpha 0.5 over 1 gives
  // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  // Otherwise the default of 2048 stands, the least that OpenGL ES 3 allows.
  if (side > 0) maxSide_ = side;
  return true;
}

GpuTarget::TextureId WebGlTarget::MakeTexture(int w, int h) {
  // GL keeps errors until they are read. Older ones are emptied out first, so that the check below
  // reports this texture alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The storage is fixed in size and has one level; the pixels come later through UpdateTexture.
  // On failure the method returns 0, which DrawTriangles takes as no texture.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error_ = ErrorName(e);
    glDeleteTextures(1, &t);
    return 0;
  }
  return t;
}

void WebGlTarget::DestroyTexture(TextureId tex) {
  const GLuint t = static_cast<GLuint>(tex);
  glDeleteTextures(1, &t);
}

bool WebGlTarget::UpdateTexture(TextureId tex, const PixelRect& r, const uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
  // Reads r.w * r.h * 4 bytes, with no gap between rows.
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return true;
}

// Each WebGL call costs a trip through the browser: the state every draw shares is set once a
// frame, here, and a draw binds only its texture and its vertices.
void WebGlTarget::Clear() {
  glViewport(0, 0, w_, h_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glActiveTexture(GL_TEXTURE0);
  // The program keeps its uniforms from frame to frame, so the size is sent only when it changed.
  // The remembered size starts as 0 x 0, which makes the first frame send it.
  if (uniformW_ != w_ || uniformH_ != h_) {
    glUniform2f(sizeUniform_, static_cast<float>(w_), static_cast<float>(h_));
    uniformW_ = w_;
    uniformH_ = h_;
  }
}

void WebGlTarget::SetClip(const PixelRect* clip) {
  if (!clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // With an output 1080 high, a clip at y 100 of height 200 starts at 1080 - 100 - 200 = 780.
  glScissor(clip->x, h_ - clip->y - clip->h, clip->w, clip->h);  // GL counts rows from the bottom
}

void WebGlTarget::DrawTriangles(TextureId tex, const CanvasVertex* v, size_t count) {
  if (count == 0) return;
  glBindTexture(GL_TEXTURE_2D, tex ? static_cast<GLuint>(tex) : white_);
  const size_t bytes = count * sizeof(CanvasVertex);
  // A fresh store each call: the browser need not wait for the previous draw to read it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), v, GL_STREAM_DRAW);
  // The count is of vertices, three to a triangle.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
}

}  // namespace ss::web
