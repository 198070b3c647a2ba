// Everything a scene can get wrong, with a stable id for tests and a message for authors.
#pragma once
#include <string>
#include <vector>

namespace ss {

#define SS_LOAD_ERRORS(X)                                                \
  X(FileUnreadable, "cannot read the file")                              \
  X(Syntax, "is not valid JSON")                                         \
  X(BadStructure, "is not laid out as a scene")                          \
  X(UnknownKey, "has a key the scene format does not know")              \
  X(BadValue, "has a value of the wrong kind")                           \
  X(MissingName, "has no name")                                          \
  X(DuplicateName, "has the same name as another element")               \
  X(UnknownElement, "names an element the scene does not have")          \
  X(UnknownType, "names a behaviour type that does not exist")           \
  X(UnboundField, "leaves a field unset")                                \
  X(WrongComponent, "refers to an element without the component needed") \
  X(ListTooShort, "gives fewer entries than the story needs")            \
  X(AssetMissing, "names an asset file that does not exist")             \
  X(AssetUnreadable, "names an asset file that cannot be read")          \
  X(AssetOutsideFolder, "names a path outside the scene's folder")       \
  X(AssetTooLarge, "names an asset file larger than allowed")            \
  X(AssetCorrupt, "names an asset file that is not of its kind")         \
  X(UnknownOperation, "binds an operation that does not exist")          \
  X(BadArgument, "gives an operation the wrong argument")                \
  X(UnknownClip, "names a clip or curve the scene does not have")        \
  X(IncludeCycle, "includes itself")                                     \
  X(TooDeep, "nests deeper than allowed")                                \
  X(TooMuch, "holds more than a scene may")                              \
  X(MissingChild, "lacks a child the story reaches for")

enum class LoadError {
#define SS_X(id, text) id,
  SS_LOAD_ERRORS(SS_X)
#undef SS_X
};

const char* LoadErrorName(LoadError e);

struct LoadProblem {
  LoadError id;
  std::string file;     // as given, relative to the working folder
  std::string element;  // empty when the problem is with the file itself
  std::string detail;   // what exactly is wrong
  // "file: element: detail", always one line: control characters in names are escaped.
  std::string Line() const;
};

}  // namespace ss
