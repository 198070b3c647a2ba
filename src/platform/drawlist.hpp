// The draw list: what one frame shows, as coloured, textured triangles in design coordinates
// (y up, origin at the centre of the design area), with captions as text runs in draw order.
// Backends turn it into pixels; they never look at elements.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "components.hpp"
#include "math.hpp"

namespace ss {

struct DrawVertex {
  float x, y;  // design pixels
  float u, v;  // 0..1 over the sprite
  Color color;
};

struct DrawText {
  std::string_view text;  // valid until the caption changes
  Affine world;           // maps the caption box's local space to design space
  Vec2 box;               // local size of the box, centred on the origin
  Color color;
  float fontSize;
  Align align;
  bool bold;
};

struct DrawCommand {
  enum class Kind : uint8_t { Triangles, Text } kind;
  int sprite;  // -1: untextured
  uint32_t firstIndex, indexCount;
  uint32_t text;  // index into texts when kind == Text
};

struct DrawList {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  std::vector<DrawText> texts;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    texts.clear();
  }
};

class Element;
// Appends every visible element below `root` in draw order. Consecutive triangles of the same
// sprite share one command.
void BuildDrawList(const Element& root, DrawList& out);
// Appends an untextured frame: the rectangle lo..hi less the rectangle innerLo..innerHi inside
// it (design coordinates), as four bands.
void AppendFrame(DrawList& out, Vec2 lo, Vec2 hi, Vec2 innerLo, Vec2 innerHi, Color c);

}  // namespace ss
