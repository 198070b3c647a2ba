#include "errors.hpp"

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
  std::string s = file;
  if (!element.empty()) s += ": " + element;
  s += ": " + detail;
  return s;
}

}  // namespace ss
