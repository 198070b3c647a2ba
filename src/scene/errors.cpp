/*
 * Gives each load error the name it has in the shared list, and joins a problem's file, element
 * and detail into one line, leaving out an empty element.
 */
#include "errors.hpp"

#include "platform/one_line.hpp"

namespace ss {

const char* LoadErrorName(LoadError e) {
  switch (e) {
#define SS_X(id, text) \
  case LoadError::id:  \
    return #id;
    SS_LOAD_ERRORS(SS_X)
#undef SS_X
  }
  return "?";
}

std::string LoadProblem::Line() const {
  std::string s;
  AppendOneLine(s, file);
  for (const std::string* part : {&element, &detail}) {
    if (part->empty() && part == &element) continue;
    s.append(": ", 2);
    AppendOneLine(s, *part);
  }
  return s;
}

}  // namespace ss
