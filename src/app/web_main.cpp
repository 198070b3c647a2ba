// The story in a browser page: the page's script has put the story's files under /story before
// this runs. This file only composes: it makes the session and hands it to the page.
#include "backend/web/page.hpp"

int main() {
  // The page plays on after main returns: the session lives as long as the page.
  static ss::Session session("/story/story.json");
  ss::web::RunPage(session);
  return 0;
}
